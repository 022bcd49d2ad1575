#include "util/text.h"

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

std::string_view SubString(std::string_view text, int start, int count) {
  if (start < 0 || count <= 0 || static_cast<size_t>(start) >= text.size()) return {};
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

static char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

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
  buffer[n] = '\0';
  return std::strtod(buffer, nullptr);
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// Nonzero when one of the eight bytes of word is a control byte, or any byte from 0x80 on when
// highBits has the high bit of every byte set. The borrow tricks can mark a wrong byte, but never
// mark one when none qualifies, and whether any does is all that is asked.
uint64_t MarkedBytes(uint64_t word, uint64_t highBits) {
  uint64_t belowBlank = (word - 0x20 * kEveryByte) & ~word;
  uint64_t notDelete = word ^ (0x7F * kEveryByte);
  uint64_t isDelete = (notDelete - kEveryByte) & ~notDelete;
  return ((belowBlank | isDelete) & (0x80 * kEveryByte)) | (word & highBits);
}

#ifdef __SSE2__
// Sixteen bytes at a time where the text has as many, the last sixteen overlapping the ones
// before rather than a tail of odd length.
bool HasControlByte16(std::string_view text, bool highBytes) {
  for (size_t i = 0; i + 16 < text.size(); i += 16)
    if (ControlBytesIn16(text.data() + i, highBytes) != 0) return true;
  return ControlBytesIn16(text.data() + text.size() - 16, highBytes) != 0;
}
#endif

}  // namespace

bool HasControlByte(std::string_view text, bool highBytes) {
  // The live fields of the status screen ask this after every counted call.
#ifdef __SSE2__
  if (text.size() >= 16) return HasControlByte16(text, highBytes);
#endif
  const uint64_t highBits = highBytes ? 0x80 * kEveryByte : 0;
  if (text.size() < 8) {
    for (char c : text)
      if (IsControlByte(static_cast<unsigned char>(c)) || (highBytes && static_cast<unsigned char>(c) >= 0x80))
        return true;
    return false;
  }
  // Eight bytes at a time, overlapping at the end likewise.
  uint64_t word;
  for (size_t i = 0; i + 8 < text.size(); i += 8) {
    std::memcpy(&word, text.data() + i, 8);
    if (MarkedBytes(word, highBits) != 0) return true;
  }
  std::memcpy(&word, text.data() + text.size() - 8, 8);
  return MarkedBytes(word, highBits) != 0;
}

void ControlBytesToQuestionMarks(char* text, size_t size) {
  for (size_t i = 0; i < size; ++i) text[i] = ReportByteOf(text[i]);
}
