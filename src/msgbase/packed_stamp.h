// The DOS-style packed date and time that both message-base formats store, and the text date
// that *.MSG headers (and Squish headers) carry beside it.
#pragma once

#include <cstdint>
#include <string>

// Date word: bits 0-4 day, 5-8 month, 9-15 year - 1980. Time word: bits 0-4 seconds / 2,
// 5-10 minutes, 11-15 hours.
struct PackedStamp {
  uint16_t date = 0;
  uint16_t time = 0;
};

uint16_t PackDate(int day, int month, int fullYear);
uint16_t PackTime(int hours, int minutes, int seconds);

// "DD Mon YY  HH:MM:SS" (19 characters): English month abbreviation, two-digit year, the even
// seconds that the packed time keeps.
std::string StampDateText(PackedStamp stamp);
