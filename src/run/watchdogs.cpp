#include "run/watchdogs.h"

#include "run/date_text.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"
#include "vocabulary/warnings.h"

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

// A four-digit year stands for its last two digits, as the dates compared are written.
int TwoDigitYear(int year) { return year >= 1980 && year <= 2079 ? year % 100 : year; }

// The weekday names of the calendar, and Sonnabend for Samstag, as the German sysop says it.
std::string_view WeekdayNameOf(std::string_view name) { return EqualsUpper(name, "SONNABEND") ? "SAMSTAG" : name; }

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The number of a pattern part within low and high, 0 for the joker, -1 for anything else.
int PatternPart(std::string_view part, int low, int high, size_t longest) {
  if (part == "*") return 0;
  if (!IsDigits(part) || part.size() > longest) return -1;
  int number = NumberOf(part);
  return number >= low && number <= high ? number : -1;
}

int PatternYear(std::string_view part) {
  if (part == "*") return 0;
  if (IsDigits(part) && part.size() <= 2) return NumberOf(part);
  if (IsDigits(part) && part.size() == 4 && TwoDigitYear(NumberOf(part)) != NumberOf(part)) return TwoDigitYear(NumberOf(part));
  return -1;
}

bool IsLastDayWord(std::string_view value) { return EqualsUpper(value, "LASTDAYOFMONTH") || EqualsUpper(value, "LDOM"); }

}  // namespace

std::string WatchdogPattern(std::string_view value, std::string_view today) {
  if (!IsLastDayWord(value)) return std::string(value);
  DateParts now = PartsOfDate(today);
  return std::to_string(DaysInMonth(now.month, FullYear(now.year))) + ".*.*";
}

bool DateWatchdog(std::string_view pattern, std::string_view today) {
  std::string_view rest = pattern.substr(0, kPatternCapacity);
  int day = NumberOf(NextPart(rest));
  int month = NumberOf(NextPart(rest));
  int year = TwoDigitYear(NumberOf(NextPart(rest)));
  DateParts now = PartsOfDate(today);
  return PartMatches(day, now.day) && PartMatches(month, now.month) && PartMatches(year, now.year);
}

bool WeekdayWatchdog(std::string_view name, std::string_view today) {
  DateParts now = PartsOfDate(today);
  return EqualsUpper(WeekdayNameOf(name), kWeekdayNamesUpper[WeekdayOf(now.day, now.month, FullYear(now.year))]);
}

std::string DatePatternProblem(std::string_view value) {
  if (IsLastDayWord(value)) return {};
  const std::string switchText = "/DATUM=" + QuotedInput(value);
  std::string_view rest = value.substr(0, kPatternCapacity);
  std::string_view parts[3];
  int count = 0;
  for (; !rest.empty() && count < 3; ++count) parts[count] = NextPart(rest);
  int day = count > 0 ? PatternPart(parts[0], 1, 31, 2) : -1;
  int month = count > 1 ? PatternPart(parts[1], 1, 12, 2) : 0;
  int year = count > 2 ? PatternYear(parts[2]) : 0;
  if (!rest.empty() || day < 0 || month < 0 || year < 0)
    return switchText + ": kein Datum der Form TT.MM.JJ (Joker *), LDOM oder LastDayOfMonth";
  // February 29th is there in a leap year; with a joker for the year some year has it.
  int longest = month == 0 ? 31 : DaysInMonth(month, year == 0 && month == 2 ? 2000 : FullYear(year));
  if (day > longest) return switchText + ": diesen Tag gibt es nicht, der Watchdog w\x84re nie erf\x81llt";
  return {};
}

std::string WeekdayProblem(std::string_view name) {
  for (const char* known : kWeekdayNamesUpper)
    if (EqualsUpper(WeekdayNameOf(name), known)) return {};
  return "/TAG=" + QuotedInput(name) +
         ": kein Wochentag; erlaubt sind Montag, Dienstag, Mittwoch, Donnerstag, Freitag, Samstag (Sonnabend), Sonntag";
}
