/*
 * Lays out each live field's text in a 64-byte buffer that is returned by value. Numbers, costs
 * and the status go through Formatted, where vsnprintf sets the columns; node names and area codes
 * go through Padded, which counts bytes itself. Number widths are minimums, so a long number
 * widens its text.
 */
#include "display/live_fields.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "vocabulary/money.h"

namespace {

FieldText Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
FieldText Formatted(const char* format, ...) {
  FieldText text;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text.bytes, sizeof text.bytes, format, args);
  va_end(args);
  // vsnprintf returns the length the uncut text would have had, so the size is held to 63, leaving
  // out the terminator; an error gives an empty text.
  text.size = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof text.bytes - 1);
  return text;
}

// The text right-aligned (or, with left, left-aligned) in width columns. Copied byte by byte
// rather than through "%s", since a text from a time file may hold a zero byte.
FieldText Padded(std::string_view text, size_t width, bool left) {
  FieldText field;
  // Cut first, so that the buffer size minus the text size cannot wrap below.
  text = text.substr(0, sizeof field.bytes);
  size_t blanks = std::min(width > text.size() ? width - text.size() : 0, sizeof field.bytes - text.size());
  std::memset(field.bytes, ' ', blanks + text.size());
  std::copy_n(text.data(), text.size(), field.bytes + (left ? 0 : blanks));
  field.size = blanks + text.size();
  return field;
}

// Currency texts are at most 3 characters (their field's capacity).
std::string_view Currency(std::string_view currency) { return currency.substr(0, 3); }

int Width(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

FieldText CountText(int64_t count, int width) { return Formatted("%*lld", width, static_cast<long long>(count)); }

FieldText TotalSecondsText(int64_t seconds) { return Formatted("%7lld s", static_cast<long long>(seconds)); }

FieldText TotalCostText(int64_t units, float unitPrice, std::string_view currency) {
  currency = Currency(currency);
  // The empty string fills 3 - Width columns: one blank for DM, none for EUR. An uncut fourth
  // character would make that width negative, which printf takes as left-aligned padding.
  return Formatted("%7.2f%*s%.*s", AmountOf(units, unitPrice), 3 - Width(currency), "", Width(currency),
                   currency.data());
}

FieldText AddressText(std::string_view nodeName) { return Padded(nodeName.substr(0, 19), 19, false); }

// A code longer than width is kept whole, up to the buffer's 64 bytes.
FieldText AreaCodeText(std::string_view areaCode, size_t width) { return Padded(areaCode, width, true); }

FieldText CallSecondsText(int32_t seconds) { return Formatted("%5d sek.", seconds); }

FieldText CallStatusText(bool failed) { return Formatted("%s", failed ? "FAILED" : "OK    "); }

FieldText CallCostText(int32_t units, float unitPrice, std::string_view currency) {
  currency = Currency(currency);
  return Formatted("%5.2f %.*s = %3d Einh.", AmountOf(units, unitPrice), Width(currency), currency.data(), units);
}
