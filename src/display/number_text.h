// Numbers as screen text, the way printf's "%*d" and "%*.2f" write them, without printf: the live
// fields are repainted after every counted call, and a time file can hold ten million calls.
#pragma once

#include <cstddef>
#include <cstdint>

// Room that every caller gives PutInt and PutFixed2, for widths up to 32: the text, and scratch
// bytes behind it that the writers may use.
inline constexpr size_t kNumberTextRoom = 64;

// Writes value in decimal, right-aligned in width columns (wider values take the room they need),
// exactly as printf "%*d" does; returns the end of the text.
char* PutInt(char* out, int64_t value, int width);

// Writes value with two decimals, right-aligned in width columns, exactly as printf "%*.2f" rounds
// and writes it (at most kNumberTextRoom - 1 characters); returns the end of the text.
char* PutFixed2(char* out, double value, int width);

// What one of the writers below wrote last for a field, kept so that the next value, which mostly
// differs from it in its last four digits only, is written by copying the text and writing those
// four anew: the totals on the screen grow by a little after every call.
struct NumberTextCache {
  static constexpr int kRoom = 32;
  int64_t high = -1;  // the value without its last four digits (in hundredths); -1: nothing kept
  int width = 0;
  bool hundredths = false;
  int length = 0;
  char text[kRoom];
};

// The same as PutInt and PutFixed2 (for widths up to 32), and cache keeps what they wrote.
char* PutInt(NumberTextCache& cache, char* out, int64_t value, int width);
char* PutFixed2(NumberTextCache& cache, char* out, double value, int width);
