/*
 * Small text helpers that work on bytes alone, without the locale, except that FloatPrefix leaves
 * its parsing to strtod.
 */
#include "util/text/text.h"

#include <cstdlib>
#include <cstring>
#include <string>

std::string_view SubString(std::string_view text, int start, int count) {
  // The checks come before the casts: a count of -1 would turn into a huge size_t and take the
  // whole rest, and substr throws for a start beyond the end.
  if (start < 0 || count <= 0 || static_cast<size_t>(start) >= text.size()) return {};
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

static char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// Only text is upper-cased, so a lower-case letter in upper_keyword can never match.
bool EqualsUpper(std::string_view text, std::string_view upper_keyword) {
  if (text.size() != upper_keyword.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (UpperAscii(text[i]) != upper_keyword[i]) return false;
  return true;
}

int64_t DecimalPrefix(std::string_view text) {
  constexpr uint64_t kSaturation = 100000000000000000ULL;  // 10^17
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;
  // Digits past the limit are read but not added. A value just below 10^17 still takes one more
  // digit, so 26 nines give 18 nines, 10^18 - 1, which fits int64_t with either sign.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Stop growing far beyond any field's range, well before 64 bits could overflow.
    if (value < kSaturation) value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  int64_t signed_value = static_cast<int64_t>(value);
  return negative ? -signed_value : signed_value;
}

double FloatPrefix(std::string_view text) {
  // strtod needs a terminated text; values of interest are short, so copy at most 63 bytes.
  char buffer[64];
  size_t n = text.size() < sizeof buffer - 1 ? text.size() : sizeof buffer - 1;
  text.copy(buffer, n);
  // string_view's copy writes no terminator, so it is set here; n is at most 63, which leaves room
  // for it.
  buffer[n] = '\0';
  return std::strtod(buffer, nullptr);
}

void ControlBytesToQuestionMarks(char* text, size_t size) {
  for (size_t i = 0; i < size; ++i) text[i] = ReportByteOf(text[i]);
}
