#include "display/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Writes the sign and digits of a magnitude with the given number of trailing decimals
// (the last `decimals` digits go behind a full stop), right-aligned in width columns.
char* PutScaled(char* out, bool negative, uint64_t magnitude, int decimals, int width) {
  char digits[32];
  char* start = digits + sizeof digits;
  int written = 0;
  do {
    if (decimals > 0 && written == decimals) *--start = '.';
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++written;
  } while (magnitude != 0 || written <= decimals);
  if (negative) *--start = '-';
  int length = static_cast<int>(digits + sizeof digits - start);
  for (int i = length; i < width; ++i) *out++ = ' ';
  std::memcpy(out, start, static_cast<size_t>(length));
  return out + length;
}

// The value in hundredths as printf rounds it (to nearest, ties to even, on the exact binary
// value), when that can be told from value * 100 alone: the product is off by at most half a
// unit in its last place, which only matters when it lies that close to a half.
bool RoundedHundredths(double value, uint64_t* hundredths) {
  if (!(value >= 0.0) || std::signbit(value) || value >= 1e13) return false;
  double scaled = value * 100.0;
  double whole = std::floor(scaled);
  double fraction = scaled - whole;
  double doubt = scaled * 0x1p-51 + 0x1p-60;
  if (std::fabs(fraction - 0.5) <= doubt) return false;
  *hundredths = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

}  // namespace

char* PutInt(char* out, int64_t value, int width) {
  bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return PutScaled(out, negative, magnitude, 0, width);
}

char* PutFixed2(char* out, double value, int width) {
  uint64_t hundredths = 0;
  if (RoundedHundredths(value, &hundredths)) return PutScaled(out, false, hundredths, 2, width);
  // Negative values, -0, halves in doubt, huge values, inf and nan: printf itself decides.
  int n = std::snprintf(out, kNumberTextRoom, "%*.2f", width, value);
  if (n < 0) return out;
  return out + (static_cast<size_t>(n) < kNumberTextRoom ? n : kNumberTextRoom - 1);
}
