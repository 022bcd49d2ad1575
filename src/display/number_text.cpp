#include "display/number_text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::array<uint64_t, 20> PowersOfTen() {
  std::array<uint64_t, 20> powers{};
  uint64_t power = 1;
  for (uint64_t& p : powers) p = power, power *= 10;
  return powers;
}
constexpr std::array<uint64_t, 20> kPowersOfTen = PowersOfTen();

// Decimal digits of a magnitude (1 for 0), from its bit length: 1233 / 4096 is just above log10(2).
int DigitCount(uint64_t magnitude) {
  uint64_t nonzero = magnitude | 1;
  int guess = (std::bit_width(nonzero) * 1233) >> 12;
  return guess + (nonzero >= kPowersOfTen[guess] ? 1 : 0);
}

// The digits of value written leftwards so that they end at end; returns where they begin. Most
// numbers of the screen fit 32 bits, whose division by 100 is cheaper.
template <typename Unsigned>
char* PutDigitsBefore(char* end, Unsigned value) {
  while (value >= 100) {
    Unsigned rest = value / 100;
    std::memcpy(end -= 2, kDecimalPairs + 2 * (value - 100 * rest), 2);
    value = rest;
  }
  if (value >= 10) {
    std::memcpy(end -= 2, kDecimalPairs + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// The common case of the live fields: a magnitude whose text fills no more than its width, so
// the text is exactly width columns, blanks first, and its length needs no counting. Returns
// nullptr when the value is not such a case.
char* PutNarrow(char* out, bool negative, uint64_t magnitude, bool hundredths, int width) {
  // The magnitudes below these fit the width: their digits, and a full stop in hundredths (which
  // always show at least three digits, so none fits fewer than four columns).
  static constexpr uint32_t kFitBelow[2][10] = {
      {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000},
      {0, 0, 0, 0, 1000, 10000, 100000, 1000000, 10000000, 100000000}};
  if (negative || width < 1 || width > 9 || magnitude >= kFitBelow[hundredths ? 1 : 0][width]) return nullptr;
  std::memcpy(out, "                ", 16);  // one fixed-size copy; the digits overwrite its end
  char* end = out + width;
  auto value = static_cast<uint32_t>(magnitude);
  if (!hundredths) {
    PutDigitsBefore(end, value);
    return end;
  }
  std::memcpy(end - 2, kDecimalPairs + 2 * (value % 100), 2);
  end[-3] = '.';
  PutDigitsBefore(end - 3, value / 100);
  return end;
}

// Writes the sign and digits of a magnitude, right-aligned in width columns; in hundredths, the
// last two digits go behind a full stop (with at least one digit before it). The digits are
// written from the right, straight into place.
char* PutScaled(char* out, bool negative, uint64_t magnitude, bool hundredths, int width) {
  if (char* end = PutNarrow(out, negative, magnitude, hundredths, width)) return end;
  int digits = DigitCount(magnitude);
  if (hundredths && digits < 3) digits = 3;
  int length = digits + (hundredths ? 1 : 0) + (negative ? 1 : 0);
  if (width > length) {
    int padding = width - length;
    if (padding <= 16) std::memcpy(out, "                ", 16);  // one fixed-size copy; the digits follow
    else std::memset(out, ' ', static_cast<size_t>(padding));
    out += padding;
  }
  char* end = out + length;
  char* at = end;
  if (hundredths) {
    std::memcpy(at -= 2, kDecimalPairs + 2 * (magnitude % 100), 2);
    *--at = '.';
    magnitude /= 100;
  }
  if (magnitude <= UINT32_MAX) PutDigitsBefore(at, static_cast<uint32_t>(magnitude));
  else PutDigitsBefore(at, magnitude);
  if (negative) *out = '-';
  return end;
}

// The value in hundredths as printf rounds it (to nearest, ties to even, on the exact binary
// value), when that can be told from value * 100 alone: the product is off by at most half a
// unit in its last place, which only matters when it lies that close to a half.
bool RoundedHundredths(double value, uint64_t* hundredths) {
  if (!(value >= 0.0) || std::signbit(value) || value >= 1e13) return false;
  double scaled = value * 100.0;
  // Below 10^15 and not negative, cutting the fraction off is floor; without SSE4.1 the library's
  // floor is a call.
  auto whole = static_cast<double>(static_cast<int64_t>(scaled));
  double fraction = scaled - whole;
  double doubt = scaled * 0x1p-51 + 0x1p-60;
  if (std::fabs(fraction - 0.5) <= doubt) return false;
  *hundredths = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

// The text at out up to end, of value written in form, is kept in cache: a value of at least five
// digits, whose text ends in its last four, can be written anew from it; values below, and
// negative ones, are not kept (nor values so large that a negative one could seem to share them).
void Keep(NumberTextCache& cache, const char* out, const char* end, int64_t value, int form) {
  cache.length = static_cast<int>(end - out);
  bool kept = value >= 10000 && value < (int64_t{1} << 62) && cache.length <= NumberTextCache::kRoom;
  cache.form = kept ? form : NumberTextCache::kNothing;
  cache.first = static_cast<uint64_t>(value) / 10000 * 10000;
  std::memcpy(cache.text, out, NumberTextCache::kRoom);  // one fixed-size copy; the room has it
}

// The numbers 0 to 999 as "%3d" writes them, four bytes apart.
constexpr auto kThreeColumns = [] {
  std::array<char, 4000> texts{};
  for (int n = 0; n < 1000; ++n) {
    texts[4 * n] = n >= 100 ? static_cast<char>('0' + n / 100) : ' ';
    texts[4 * n + 1] = n >= 10 ? static_cast<char>('0' + n / 10 % 10) : ' ';
    texts[4 * n + 2] = static_cast<char>('0' + n % 10);
  }
  return texts;
}();

// The most common number of the live fields, a count of seconds or calls below 10^5 in five or
// more columns: the hundreds and the rest each from a table, with no loop.
char* PutFiveColumns(char* out, uint32_t value, int width) {
  std::memcpy(out, "                ", 16);  // one fixed-size copy; the digits overwrite its end
  char* end = out + width;
  uint32_t hundreds = value / 100;
  uint32_t rest = value % 100;
  if (hundreds == 0) {
    std::memcpy(end - 3, &kThreeColumns[4 * rest], 3);
  } else {
    std::memcpy(end - 5, &kThreeColumns[4 * hundreds], 3);
    std::memcpy(end - 2, kDecimalPairs + 2 * rest, 2);
  }
  return end;
}

}  // namespace

char* PutInt(char* out, int64_t value, int width) {
  if (static_cast<uint64_t>(value) < 100000 && width >= 5 && width <= 16)
    return PutFiveColumns(out, static_cast<uint32_t>(value), width);
  bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return PutScaled(out, negative, magnitude, false, width);
}

char* PutFixed2(char* out, double value, int width) {
  uint64_t hundredths = 0;
  if (RoundedHundredths(value, &hundredths)) return PutScaled(out, false, hundredths, true, width);
  // Negative values, -0, halves in doubt, huge values, inf and nan: printf itself decides.
  int n = std::snprintf(out, kNumberTextRoom, "%*.2f", width, value);
  if (n < 0) return out;
  return out + (static_cast<size_t>(n) < kNumberTextRoom ? n : kNumberTextRoom - 1);
}

char* PutIntAnew(NumberTextCache& cache, char* out, int64_t value, int width) {
  char* end = PutInt(out, value, width);
  Keep(cache, out, end, value, 2 * width);
  return end;
}

char* PutFixed2(NumberTextCache& cache, char* out, double value, int width) {
  uint64_t hundredths = 0;
  if (!RoundedHundredths(value, &hundredths)) {
    cache.form = NumberTextCache::kNothing;
    return PutFixed2(out, value, width);
  }
  if (char* end = PutKeptText(cache, out, hundredths, 2 * width + 1)) return end;
  char* end = PutScaled(out, false, hundredths, true, width);
  Keep(cache, out, end, static_cast<int64_t>(hundredths), 2 * width + 1);
  return end;
}
