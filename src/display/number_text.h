// Numbers as screen text, the way printf's "%*d" and "%*.2f" write them, without printf: the live
// fields are repainted after every counted call, and a time file can hold ten million calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Room that every caller gives PutInt and PutFixed2, for widths up to 32: the text, and scratch
// bytes behind it that the writers may use.
inline constexpr size_t kNumberTextRoom = 64;

// Writes value in decimal, right-aligned in width columns (wider values take the room they need),
// exactly as printf "%*d" does; returns the end of the text.
char* PutInt(char* out, int64_t value, int width);

// Writes value with two decimals, right-aligned in width columns, exactly as printf "%*.2f" rounds
// and writes it (at most kNumberTextRoom - 1 characters); returns the end of the text.
char* PutFixed2(char* out, double value, int width);

// The decimal digits of 0 to 99, two each.
inline constexpr char kDecimalPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// What one of the writers below wrote last for a field, kept so that the next value, which mostly
// shares all but its last four digits with it, is written by copying the text and writing those
// four anew: the totals on the screen grow by a little after every call.
struct NumberTextCache {
  static constexpr int kRoom = 32;
  static constexpr int kNothing = INT32_MIN;
  uint64_t first = 0;  // the first of the 10^4 values that share the kept text but its last four digits
  int form = kNothing;  // how the text was written: twice its width, plus 1 in hundredths
  int length = 0;
  char text[kRoom];
};

// The same as PutInt and PutFixed2 (for widths up to 32), and cache keeps what they wrote.
char* PutFixed2(NumberTextCache& cache, char* out, double value, int width);
char* PutIntAnew(NumberTextCache& cache, char* out, int64_t value, int width);
// The kept text at out with the last four digits of value, when value (written in form) shares
// all the others with the kept one; null otherwise. In hundredths (form odd) a full stop stands
// between the two pairs of those four digits.
inline char* PutKeptText(const NumberTextCache& cache, char* out, uint64_t value, int form) {
  uint64_t lastFour = value - cache.first;  // wraps for values below
  if (lastFour >= 10000 || cache.form != form) return nullptr;
  std::memcpy(out, cache.text, NumberTextCache::kRoom);  // one fixed-size copy; the room has it
  char* end = out + cache.length;
  auto four = static_cast<uint32_t>(lastFour);  // below 10^4: the cheaper division
  std::memcpy(end - 4 - (form & 1), kDecimalPairs + 2 * (four / 100), 2);
  std::memcpy(end - 2, kDecimalPairs + 2 * (four % 100), 2);
  return end;
}
inline char* PutInt(NumberTextCache& cache, char* out, int64_t value, int width) {
  if (char* end = PutKeptText(cache, out, static_cast<uint64_t>(value), 2 * width)) return end;
  return PutIntAnew(cache, out, value, width);
}
