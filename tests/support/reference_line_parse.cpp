#include "support/reference_line_parse.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "config/tariff_tables.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

// The decimal value of count characters from column on (what of them the line has).
int64_t NumberAt(std::string_view line, size_t column, size_t count) {
  return column < line.size() ? DecimalPrefix(line.substr(column, count)) : 0;
}

// Columns 22 to 27 "Mailed", or columns 22 to 30 "Connected", in a line longer than 10 characters.
CallStatus StatusOf(std::string_view line) {
  if (line.size() <= 10) return None;
  std::string_view status = line.size() > 22 ? line.substr(22) : std::string_view{};
  if (status.starts_with("Mailed")) return Mailed;
  if (status.starts_with("Connected")) return Connected;
  return None;
}

// Day from columns 0 and 1, month by its abbreviation in columns 3 to 5 (13 when it is none of the
// list), year from columns 9 and 10.
CallDate DateOf(std::string_view line) {
  const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int month = 13;
  for (int m = 0; m < 12; ++m)
    if (line.size() >= 6 && line.substr(3, 3) == kMonths[m]) month = m + 1;
  return {static_cast<int>(NumberAt(line, 0, 2)), month, static_cast<int>(NumberAt(line, 9, 2))};
}

// A Saturday, a Sunday (an unknown month is taken as January) or a holiday of the configuration.
int WeekendOrHolidayOf(const Config& config, const CallDate& date) {
  int weekday = WeekdayOf(date.day, date.month <= 12 ? date.month : 1, FullYear(date.year));
  char text[40];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", date.day, date.month, date.year);
  return weekday == 0 || weekday == 6 || IsHoliday(config, text) ? 1 : 0;
}

// The characters from `from` up to the next delimiter or the line's end, after the delimiters
// that directly follow `from`.
std::string_view TokenAfter(std::string_view line, size_t from, char delimiter) {
  size_t first = line.find_first_not_of(delimiter, from);
  if (first == kNone) return {};
  size_t end = line.find(delimiter, first);
  return line.substr(first, end == kNone ? kNone : end - first);
}

// "0" and the characters between the first and the second "-" (a run of dashes counting as one);
// zone 0's first prefix when the line has fewer than two.
Field<14> AreaCodeOf(const Config& config, std::string_view line) {
  Field<14> local(config.zones[0].prefixes[0].view());
  size_t firstRun = line.find('-');
  if (firstRun == kNone) return local;
  size_t areaStart = line.find_first_not_of('-', firstRun);
  if (areaStart == kNone) return local;
  size_t secondRun = line.find('-', areaStart);
  if (secondRun == kNone) return local;
  Field<14> code("0");
  code.append(line.substr(areaStart, secondRun - areaStart));
  return code;
}

// From start up to the next blank, at most 29 characters: the last two as seconds plus 60 times
// the leading digits as minutes, kept within 32 bits.
int32_t DurationAt(std::string_view line, size_t start) {
  std::string_view rest = start < line.size() ? line.substr(start) : std::string_view{};
  std::string_view text = rest.substr(0, std::min<size_t>(rest.find(' '), 29));
  std::string_view seconds = text.size() > 2 ? text.substr(text.size() - 2) : text;
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  int64_t minutes = std::clamp<int64_t>(DecimalPrefix(text), kLow, kHigh);
  return static_cast<int32_t>(std::clamp<int64_t>(DecimalPrefix(seconds) + 60 * minutes, kLow, kHigh));
}

// The end time of columns 12 to 19 less the call and 10 seconds more, folded into the day.
int32_t StartSecondOf(std::string_view line, int32_t connectSeconds) {
  int64_t end = NumberAt(line, 12, 2) * 3600 + NumberAt(line, 15, 2) * 60 + NumberAt(line, 18, 2);
  int64_t start = (end - connectSeconds - 10) % 86400;
  return static_cast<int32_t>(start < 0 ? start + 86400 : start);
}

}  // namespace

CallRecord ReferenceParse(const Config& config, std::string_view line) {
  CallRecord call;
  CallStatus status = StatusOf(line);
  if (status == None) return call;
  size_t start = kNone;
  int failed = 0;
  if (status == Connected) {
    if (size_t forWord = line.find("for"); forWord != kNone) start = forWord + 4;
  } else if (size_t ok = line.find("OK"); ok != kNone) {
    start = ok + 3;
  } else if (size_t fail = line.find("FAIL"); fail != kNone) {
    start = fail + 5;
    failed = 1;
  }
  if (start == kNone) return call;
  call.status = status;
  call.date = DateOf(line);
  call.weekendOrHoliday = WeekendOrHolidayOf(config, call.date);
  size_t plus = line.find('+');
  if (plus != kNone) call.countryCode = TokenAfter(line, plus + 1, '-');
  call.countryCode.append("-");
  size_t open = line.find('(');
  call.nodeName = open == kNone ? std::string_view("nicht belegt") : TokenAfter(line, open + 1, ')');
  call.areaCode = AreaCodeOf(config, line);
  call.connectSeconds = DurationAt(line, start);
  call.failed = failed;
  call.startSecond = StartSecondOf(line, call.connectSeconds);
  return call;
}
