// The tariff tables: zones with unit lengths, band plans and prefixes, the holidays, and the
// check that every zone the costing can choose is complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"

// Notes what a configuration line that begins with TB_ or VORWAHL_TB_ (any case) says of the
// tariff as a whole, whatever key it gives: that there is one, and the highest zone number of the
// TB_ lines (two characters behind TB_ read as a number, 0 to 9; TB_07_NAME names zone 7 and no
// key). Other lines change nothing.
void NoteTariffLine(Config& config, std::string_view line);

// The digits of the own country code written as 49, +49, 0049 or 49-: one to three digits, the
// first not 0; nothing for any other value.
std::optional<std::string_view> OwnCountryDigits(std::string_view value);

// After the last line: the highest domestic and foreign zone numbers and the holiday lookup.
void FinishTariffTables(Config& config);

// True when the first five characters of date (dd.mm.yy) equal one of the holidays.
bool IsHoliday(const Config& config, std::string_view date);

// The band 1 to 5 for the hour (0 to 23): the digit of the weekend plan when weekendOrHoliday is
// set, else of the weekday plan. A plan that passed FirstIncompleteZone has a digit "1" to "5" at
// every hour; anything else (a check that was skipped) reads as band 1, never out of bounds.
inline int BandOf(const TariffZone& zone, int hour, bool weekendOrHoliday) {
  const auto& plan = weekendOrHoliday ? zone.weekendBands : zone.weekdayBands;
  char digit = (hour >= 0 && hour < 24) ? plan.text[hour] : '\0';
  return (digit >= '1' && digit <= '5') ? digit - '0' : 1;
}

// A zone the costing can choose and the key that is missing or wrong for it.
struct IncompleteZone {
  int zone = 0;
  std::string key;  // e.g. TB_2_WOCHENSTRUCT or TB_2_TARIFDAUER_3
};

// The first zone, in rising order, that the costing can choose (a zone with a prefix inside the
// searched range, highestDomesticZone, and highestForeignZone when it lies above it) whose band
// plans are not 24 digits "1" to "5" or whose plans name a band without a positive, finite unit
// length. Plans are checked before lengths, the weekday plan before the weekend plan. A
// configuration without any tariff line is not checked.
std::optional<IncompleteZone> FirstIncompleteZone(const Config& config);

// The problem of every zone that FirstIncompleteZone would find one in, in rising order, each
// zone's first: what a check of the configuration lists.
std::vector<IncompleteZone> IncompleteZones(const Config& config);
