// The texts of the live fields that are repainted after each counted call: the totals, the zone
// counts and the data of the call just counted. Pure and allocation-free: each writes its text
// (code page 437) at out and returns the end; the screen module places them at their positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/number_text.h"

// Room that every caller gives each of these writers.
inline constexpr size_t kLiveFieldRoom = 128;

// The counts ("%5d", "%7d") are PutInt of number_text.h. The totals keep their number's text in a
// cache from one repaint to the next.
// "%7d s": the total connect time.
char* PutTotalSeconds(NumberTextCache& cache, char* out, int32_t seconds);
// "%7.2f%3s": units times the unit price, then the currency right-aligned in 3 columns.
char* PutTotalCost(NumberTextCache& cache, char* out, int32_t units, float unitPrice, std::string_view currency);
// "%19s" of the node name's first 19 characters.
char* PutAddress(char* out, std::string_view nodeName);
// "%5d sek.": the call's connect time.
char* PutCallSeconds(char* out, int32_t seconds);
// "FAILED", or "OK" and four blanks that wipe the rest of an earlier "FAILED".
char* PutCallStatus(char* out, int32_t failed);
// "%5.2f %s = %3d Einh.": the call's cost, the currency and its units.
char* PutCallCost(char* out, int32_t units, float unitPrice, std::string_view currency);
