#include "run/report_days.h"

#include <string>

#include "run/date_text.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"

namespace {

std::string Decimal(int value) { return std::to_string(value); }

// The month before month/year; the year before 00 is 99.
MonthOfYear PreviousMonth(int month, int year) {
  if (month > 1) return {month - 1, year};
  return {12, year > 0 ? year - 1 : 99};
}

int DaysOf(MonthOfYear m) { return DaysInMonth(m.month, FullYear(m.year)); }

WeekDay DateTexts(std::string_view day, std::string_view month, std::string_view year) {
  WeekDay date;
  date.day = day;
  date.month = month;
  date.year = year;
  return date;
}

}  // namespace

WeekDay DayBefore(std::string_view today) {
  std::string_view day_text = SubString(today, 0, 2);
  std::string_view month_text = SubString(today, 3, 2);
  std::string_view year_text = SubString(today, 6, 2);
  int day = NumberOf(day_text);
  if (day >= 2) return DateTexts(Decimal(day - 1), month_text, year_text);
  MonthOfYear before = PreviousMonth(NumberOf(month_text), NumberOf(year_text));
  // Within the same year the year keeps today's text; across the year it is computed.
  std::string year = before.month == 12 ? Decimal(before.year) : std::string(year_text);
  return DateTexts(Decimal(DaysOf(before)), Decimal(before.month), year);
}

void BuildWeekList(std::string_view day, std::string_view month, std::string_view year, WeekDay week[7]) {
  // The parts are bytes, as the week list has always read them.
  int d = NumberOf(day) & 0xFF;
  MonthOfYear m{NumberOf(month) & 0xFF, NumberOf(year) & 0xFF};
  for (int i = 0; i < 7; ++i) {
    if (d - i < 1) {
      m = PreviousMonth(m.month, m.year);
      d = DaysOf(m) + i;
    }
    week[i] = DateTexts(Decimal(d - i), Decimal(m.month), Decimal(m.year));
  }
}

MonthOfYear FollowingMonth(int month, int year) {
  if (month == 12) return {1, year >= 99 ? 0 : year + 1};
  return {month + 1, year};
}
