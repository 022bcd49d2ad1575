/*
 * Packs calendar fields into two 16-bit words by masking and shifting, and unpacks the same bit
 * layout to build the header text.
 */
#include "msgbase/packed_stamp.h"

#include <cstdio>

namespace {
const char* const kEnglishMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

uint16_t PackDate(int day, int month, int fullYear) {
  // The masks wrap and do not clamp: the year field spans 1980-2107, so 2108 packs like 1980.
  return static_cast<uint16_t>((day & 0x1F) | ((month & 0x0F) << 5) |
                               (((fullYear - 1980) & 0x7F) << 9));
}

uint16_t PackTime(int hours, int minutes, int seconds) {
  // Halving drops the odd second: 45 is stored as 22 and comes back as 44.
  return static_cast<uint16_t>(((seconds / 2) & 0x1F) | ((minutes & 0x3F) << 5) |
                               ((hours & 0x1F) << 11));
}

std::string StampDateText(PackedStamp stamp) {
  int day = stamp.date & 0x1F;
  int month = (stamp.date >> 5) & 0x0F;
  int year = 1980 + (stamp.date >> 9);
  // A stamp with a month outside 1-12 still gets a text of the right width.
  const char* monthName = (month >= 1 && month <= 12) ? kEnglishMonths[month - 1] : "???";
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %02d  %02d:%02d:%02d", day, monthName, year % 100,
                (stamp.time >> 11) & 0x1F, (stamp.time >> 5) & 0x3F, (stamp.time & 0x1F) * 2);
  return text;
}
