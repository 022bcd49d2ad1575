// The dates that a report request derives from the one it was given: the day before, the seven
// days of a week report and the month after a shifted month. Two-digit years stand for 19yy from
// 80 on and for 20yy below, so the steps cross from 1999 into 2000 and back.
#pragma once

#include <string_view>

#include "vocabulary/report_request.h"

// The day before today (today as "dd.mm.yy"). Within a month the month and year keep today's
// texts (03, 96); across a month the computed texts have no leading zeros (29, 2, 96).
WeekDay DayBefore(std::string_view today);

// Entry 0 is the given day, entry k the day k days earlier; every text without leading zeros.
void BuildWeekList(std::string_view day, std::string_view month, std::string_view year, WeekDay week[7]);

struct MonthOfYear {
  int month = 0;
  int year = 0;  // two digits
};
// The month after month/year: December 96 is followed by January 97, December 99 by January 00.
MonthOfYear FollowingMonth(int month, int year);
