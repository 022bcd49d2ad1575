// The texts of the status screen's live fields: the totals, the zone counts and the data of the
// call just counted. Pure: each returns its text (code page 437) in a fixed buffer, so that a paint
// allocates nothing; the screen places them at their positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A live field's text. The longest one the program can make (a total cost of 10^38 with a
// 3-character currency) has about 45 characters; snprintf cuts anything longer.
struct FieldText {
  char bytes[64];
  size_t size = 0;
  std::string_view view() const { return {bytes, size}; }
};

// "%*d": a count right-aligned in width columns (the zone counts in 5, the totals in 7).
FieldText CountText(int64_t count, int width);
// "%7d s": the total connect time.
FieldText TotalSecondsText(int64_t seconds);
// "%7.2f%3s": units times the unit price, then the currency right-aligned in 3 columns.
FieldText TotalCostText(int64_t units, float unitPrice, std::string_view currency);
// "%19s" of the node name's first 19 characters.
FieldText AddressText(std::string_view nodeName);
// The area code, blank-padded to width columns, so that a shorter code wipes a longer one (030
// after 02421 would otherwise read 03021).
FieldText AreaCodeText(std::string_view areaCode, size_t width);
// "%5d sek.": the call's connect time.
FieldText CallSecondsText(int32_t seconds);
// "FAILED", or "OK" and four blanks that wipe the rest of an earlier "FAILED".
FieldText CallStatusText(bool failed);
// "%5.2f %s = %3d Einh.": the call's cost, the currency and its units.
FieldText CallCostText(int32_t units, float unitPrice, std::string_view currency);
