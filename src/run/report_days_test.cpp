/*
 * Checks the date steps at the places where they can go wrong: ends of months, leap years and the
 * turn from 99 to 00. Dates are compared as text, because whether a part keeps its leading zero
 * belongs to the expected result.
 */
#include "run/report_days.h"

#include <string>

#include <gtest/gtest.h>

namespace {
std::string Text(const WeekDay& d) { return d.day.str() + "." + d.month.str() + "." + d.year.str(); }

// Each date is followed by a space, the last one too, so the expected strings end in one.
std::string Week(const char* day, const char* month, const char* year) {
  WeekDay week[7];
  BuildWeekList(day, month, year, week);
  std::string text;
  for (const WeekDay& d : week) text += Text(d) + " ";
  return text;
}
}  // namespace

TEST(ReportDays, DayBefore) {
  EXPECT_EQ(Text(DayBefore("18.03.96")), "17.03.96");
  EXPECT_EQ(Text(DayBefore("10.03.96")), "9.03.96");
  EXPECT_EQ(Text(DayBefore("02.03.96")), "1.03.96");  // the last day that stays in the month
  EXPECT_EQ(Text(DayBefore("01.03.96")), "29.2.96");
  EXPECT_EQ(Text(DayBefore("01.03.97")), "28.2.97");
  EXPECT_EQ(Text(DayBefore("01.05.96")), "30.4.96");
  EXPECT_EQ(Text(DayBefore("01.01.96")), "31.12.95");
  // 2000 is a leap year, being divisible by 400. The year stays "00" because it is copied from
  // today's text.
  EXPECT_EQ(Text(DayBefore("01.03.00")), "29.2.00");
  EXPECT_EQ(Text(DayBefore("01.03.26")), "28.2.26");
  EXPECT_EQ(Text(DayBefore("01.01.00")), "31.12.99");
  // Here the year is computed, 1 - 1, and so prints as "0" and not "00".
  EXPECT_EQ(Text(DayBefore("01.01.01")), "31.12.0");
}

TEST(ReportDays, WeekListsCrossMonthsAndYears) {
  EXPECT_EQ(Week("03", "03", "96"), "3.3.96 2.3.96 1.3.96 29.2.96 28.2.96 27.2.96 26.2.96 ");
  EXPECT_EQ(Week("02", "01", "96"), "2.1.96 1.1.96 31.12.95 30.12.95 29.12.95 28.12.95 27.12.95 ");
  EXPECT_EQ(Week("18", "3", "96"), "18.3.96 17.3.96 16.3.96 15.3.96 14.3.96 13.3.96 12.3.96 ");
  EXPECT_EQ(Week("2", "3", "00"), "2.3.0 1.3.0 29.2.0 28.2.0 27.2.0 26.2.0 25.2.0 ");
  EXPECT_EQ(Week("3", "3", "97"), "3.3.97 2.3.97 1.3.97 28.2.97 27.2.97 26.2.97 25.2.97 ");
  // The step back from day 1 lands in month 12 of year 99: the day count becomes 31 + 1, and
  // taking off the index 1 gives 31.
  EXPECT_EQ(Week("1", "1", "00"), "1.1.0 31.12.99 30.12.99 29.12.99 28.12.99 27.12.99 26.12.99 ");
}

TEST(ReportDays, FollowingMonth) {
  EXPECT_EQ(FollowingMonth(12, 96).month, 1);
  EXPECT_EQ(FollowingMonth(12, 96).year, 97);
  EXPECT_EQ(FollowingMonth(3, 96).month, 4);
  EXPECT_EQ(FollowingMonth(3, 96).year, 96);
  EXPECT_EQ(FollowingMonth(12, 99).year, 0);
}
