// Money is never stored: it is units times the unit price, worked out where it is shown. Every
// place computes it the same way, so the screen, the reports and the message never disagree.
#pragma once

#include <cstdint>

inline double AmountOf(int64_t units, float unit_price) {
  return static_cast<double>(units) * static_cast<double>(unit_price);
}
