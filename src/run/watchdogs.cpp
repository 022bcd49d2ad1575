#include "run/watchdogs.h"

#include "run/date_text.h"
#include "util/calendar.h"
#include "util/text.h"

namespace {

// The pattern is read from a 100-byte buffer: longer patterns are cut.
constexpr size_t kPatternCapacity = 99;

// Cuts the next "."-separated part off the front of text; nothing left gives the empty text.
std::string_view NextPart(std::string_view& text) {
  size_t dot = text.find('.');
  std::string_view part = text.substr(0, dot);
  text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  return part;
}

bool PartMatches(int part, int today) { return part == 0 || part == today; }

}  // namespace

std::string WatchdogPattern(std::string_view value, std::string_view today) {
  if (!EqualsUpper(value, "LASTDAYOFMONTH") && !EqualsUpper(value, "LDOM")) return std::string(value);
  DateParts now = PartsOfDate(today);
  return std::to_string(DaysInMonth(now.month, FullYear(now.year))) + ".*.*";
}

bool DateWatchdog(std::string_view pattern, std::string_view today) {
  std::string_view rest = pattern.substr(0, kPatternCapacity);
  int day = NumberOf(NextPart(rest));
  int month = NumberOf(NextPart(rest));
  int year = NumberOf(NextPart(rest));
  DateParts now = PartsOfDate(today);
  return PartMatches(day, now.day) && PartMatches(month, now.month) && PartMatches(year, now.year);
}

bool WeekdayWatchdog(std::string_view name, std::string_view today) {
  DateParts now = PartsOfDate(today);
  return EqualsUpper(name, kWeekdayNamesUpper[WeekdayOf(now.day, now.month, FullYear(now.year))]);
}
