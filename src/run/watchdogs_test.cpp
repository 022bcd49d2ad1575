/*
 * Checks the date patterns, the last-day words and the weekday names against fixed dates passed in
 * as text, so no result depends on the clock.
 */
#include "run/watchdogs.h"

#include <string>

#include <gtest/gtest.h>

TEST(Watchdogs, DatePatternsWithJokersAndMissingParts) {
  struct Case {
    const char* pattern;
    const char* today;
    bool passes;
  };
  // "15.04" fails on 15.03.96 because month 4 is not 3, while its missing year would match
  // anything. "x.y.z" passes because parts without leading digits act like jokers.
  const Case cases[] = {
      {"*.*.*", "30.03.96", true},   {"15.*.*", "15.04.96", true}, {"15.*.*", "16.04.96", false},
      {"15.03.*", "15.03.97", true}, {"15.03.*", "15.04.96", false}, {"*.*.96", "01.01.96", true},
      {"*.*.97", "01.01.96", false}, {"15", "15.03.96", true},    {"15.04", "15.03.96", false},
      {"", "15.03.96", true},        {"x.y.z", "15.03.96", true},  {"14.*.*", "15.03.96", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DateWatchdog(c.pattern, c.today), c.passes) << c.pattern << " " << c.today;
  // A long pattern is read from its first 99 characters, never beyond.
  EXPECT_TRUE(DateWatchdog("15.03.96." + std::string(200, '9'), "15.03.96"));
}

TEST(Watchdogs, LastDayOfMonthBecomesItsDay) {
  EXPECT_EQ(WatchdogPattern("LDOM", "10.02.96"), "29.*.*");
  EXPECT_EQ(WatchdogPattern("lastdayofmonth", "10.02.97"), "28.*.*");
  // Year 00 widens to 2000, which is divisible by 400, so February has 29 days.
  EXPECT_EQ(WatchdogPattern("ldom", "10.02.00"), "29.*.*");
  EXPECT_EQ(WatchdogPattern("ldom", "10.04.26"), "30.*.*");
  EXPECT_EQ(WatchdogPattern("31.*.*", "10.02.96"), "31.*.*");
}

TEST(Watchdogs, WeekdayNames) {
  EXPECT_TRUE(WeekdayWatchdog("Montag", "18.03.96"));
  EXPECT_TRUE(WeekdayWatchdog("MONTAG", "18.03.96"));
  EXPECT_FALSE(WeekdayWatchdog("Dienstag", "18.03.96"));
  EXPECT_TRUE(WeekdayWatchdog("sonntag", "05.05.96"));
  // The whole name must match; an abbreviation is not enough.
  EXPECT_FALSE(WeekdayWatchdog("Mon", "18.03.96"));
}
