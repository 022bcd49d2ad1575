// The texts of the live fields that are repainted after each counted call: the totals, the zone
// counts and the data of the call just counted. Pure and allocation-free; the screen module places
// them at their positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A live field's text (code page 437), built in place.
struct LiveText {
  char text[128];
  size_t size = 0;
  std::string_view view() const { return {text, size}; }
};

// "%*d": a count right-aligned in width columns (zone counts 5, totals 7).
LiveText CountText(int32_t value, int width);
// "%7d s": the total connect time.
LiveText TotalSecondsText(int32_t seconds);
// "%7.2f%3s": units times the unit price, then the currency right-aligned in 3 columns.
LiveText TotalCostText(int32_t units, float unitPrice, std::string_view currency);
// "%19s" of the node name's first 19 characters.
LiveText AddressText(std::string_view nodeName);
// "%5d sek.": the call's connect time.
LiveText CallSecondsText(int32_t seconds);
// "FAILED", or "OK" and four blanks that wipe the rest of an earlier "FAILED".
std::string_view CallStatusText(int32_t failed);
// "%5.2f %s = %3d Einh.": the call's cost, the currency and its units.
LiveText CallCostText(int32_t units, float unitPrice, std::string_view currency);
