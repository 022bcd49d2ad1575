/*
 * Pins the date arithmetic and the name tables to known values, and checks the clock texts only by
 * length and separators, since their content changes from run to run.
 */
#include "util/calendar/calendar.h"

#include <gtest/gtest.h>

TEST(Calendar, DaysInMonthFollowsTheLeapYearRuleOfTheNumberGiven) {
  struct Case {
    int month;
    int year;
    int days;
  };
  // Years are taken literally: 97 is not divisible by 4, while 0 passes all three divisions and
  // gives 29 days. Months 0 and 13 give 0.
  const Case cases[] = {
      {2, 1996, 29}, {2, 1900, 28}, {2, 2000, 29}, {2, 97, 28}, {2, 96, 29}, {2, 0, 29},
      {1, 1996, 31}, {4, 1996, 30}, {12, 1995, 31}, {11, 1995, 30}, {0, 1996, 0}, {13, 1996, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(Calendar, LeapYearsOfTheGregorianRule) {
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(2400));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(1996));
  EXPECT_FALSE(IsLeapYear(1997));
}

TEST(Calendar, TwoDigitYearsFrom80AreOfThe1900s) {
  EXPECT_EQ(FullYear(96), 1996);
  EXPECT_EQ(FullYear(80), 1980);
  // 79 and 80 are the two sides of the century cut.
  EXPECT_EQ(FullYear(79), 2079);
  EXPECT_EQ(FullYear(0), 2000);
  EXPECT_EQ(FullYear(26), 2026);
}

TEST(Calendar, WeekdayOfKnownDates) {
  EXPECT_EQ(WeekdayOf(18, 3, 1996), 1);  // Monday
  EXPECT_EQ(WeekdayOf(5, 5, 1996), 0);   // Sunday
  // January counts with 1999: 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6.
  EXPECT_EQ(WeekdayOf(1, 1, 2000), 6);   // Saturday
  EXPECT_EQ(WeekdayOf(29, 2, 2000), 2);  // Tuesday
  EXPECT_EQ(WeekdayOf(31, 12, 1999), 5);  // Friday
}

TEST(Calendar, NameTables) {
  EXPECT_STREQ(kWeekdayNames[0], "Sonntag");
  EXPECT_STREQ(kWeekdayNamesUpper[6], "SAMSTAG");
  EXPECT_STREQ(kMonthNames[2], "M\x84rz");
}

TEST(Calendar, ClockTextsHaveTheirFixedForm) {
  std::string date = CurrentDate();
  std::string time = CurrentTime();
  // A wrong length ends the test here, before the characters are indexed.
  ASSERT_EQ(date.size(), 8u);
  EXPECT_EQ(date[2], '.');
  EXPECT_EQ(date[5], '.');
  ASSERT_EQ(time.size(), 8u);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
}
