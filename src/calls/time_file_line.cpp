#include "calls/time_file_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include "config/config.h"
#include "config/tariff_tables.h"
#include "util/calendar.h"
#include "util/text.h"

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr size_t kMaxDurationText = 29;

// Three numbers, each as "%02d" prints it, with a separator between them: "08.01.96", "23:59:35".
class ThreeNumbers {
 public:
  ThreeNumbers(int first, int second, int third, char separator) {
    Put(first);
    text_[length_++] = separator;
    Put(second);
    text_[length_++] = separator;
    Put(third);
  }
  std::string_view view() const { return {text_, length_}; }

 private:
  void Put(int value) {
    if (value >= 0 && value <= 99) {
      text_[length_++] = static_cast<char>('0' + value / 10);
      text_[length_++] = static_cast<char>('0' + value % 10);
      return;
    }
    length_ = static_cast<size_t>(std::to_chars(text_ + length_, text_ + sizeof text_, value).ptr - text_);
  }
  char text_[40];
  size_t length_ = 0;
};

// The month of the abbreviation in columns 3 to 5; 13 when it is not in the list.
int MonthOfLine(std::string_view line) {
  if (line.size() < 6) return 13;
  uint32_t key = PackThree(line[3], line[4], line[5]);
  for (int month = 1; month <= 12; ++month)
    if (key == PackedMonthAbbreviation(month)) return month;
  return 13;
}

bool IsWeekend(const CallDate& date) {
  // An unknown month abbreviation gives month 13, which has no calendar: such a date takes the
  // weekday of the same day in January of its year, so every line gets a definite weekday.
  int month = date.month <= 12 ? date.month : 1;
  int weekday = WeekdayOf(date.day, month, FullYear(date.year));
  return weekday == 0 || weekday == 6;
}

// The characters from position start up to the next delimiter or the end of the line, after
// skipping delimiters directly at start.
std::string_view TokenAfter(std::string_view line, size_t start, char delimiter) {
  size_t first = line.find_first_not_of(delimiter, start);
  if (first == std::string_view::npos) return {};
  size_t end = line.find(delimiter, first);
  return line.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first);
}

Field<14> CountryCodeOf(std::string_view line) {
  Field<14> code;
  size_t plus = line.find('+');
  if (plus != std::string_view::npos) code = TokenAfter(line, plus + 1, '-');
  code.append("-");
  return code;
}

Field<29> NodeNameOf(std::string_view line) {
  size_t open = line.find('(');
  if (open == std::string_view::npos) return Field<29>("nicht belegt");
  return Field<29>(TokenAfter(line, open + 1, ')'));
}

Field<14> LocalAreaCode(const Config& config) { return Field<14>(config.zones[0].vorwahl[0].view()); }

// "0" and the text between the first and the second run of dashes; a number without an area code
// (one run of dashes or none) is a call in the local area, zone 0's first prefix.
Field<14> AreaCodeOf(const Config& config, std::string_view line) {
  size_t firstRun = line.find('-');
  if (firstRun == std::string_view::npos) return LocalAreaCode(config);
  size_t areaStart = line.find_first_not_of('-', firstRun);
  if (areaStart == std::string_view::npos) return LocalAreaCode(config);
  size_t secondRun = line.find('-', areaStart);
  if (secondRun == std::string_view::npos) return LocalAreaCode(config);
  Field<14> code("0");
  code.append(line.substr(areaStart, secondRun - areaStart));
  return code;
}

// Minutes, ":" and two-digit seconds, read from start up to the next blank.
int32_t DurationAt(std::string_view line, size_t start) {
  std::string_view rest = start < line.size() ? line.substr(start) : std::string_view{};
  std::string_view text = rest.substr(0, std::min(rest.find(' '), kMaxDurationText));
  std::string_view seconds = text.size() > 2 ? text.substr(text.size() - 2) : text;
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  int64_t minutes = std::clamp<int64_t>(DecimalPrefix(text), kLow, kHigh);
  return static_cast<int32_t>(std::clamp<int64_t>(DecimalPrefix(seconds) + 60 * minutes, kLow, kHigh));
}

// Where the duration of a call line starts, and whether it was a failed mail session; npos when
// the line names no duration (such a line is no call).
struct DurationPlace {
  size_t start = std::string_view::npos;
  int failed = 0;
};

DurationPlace DurationPlaceOf(std::string_view line, CallStatus status) {
  if (status == Connected) {
    size_t forWord = line.find("for");
    return {forWord == std::string_view::npos ? forWord : forWord + 4, 0};
  }
  size_t ok = line.find("OK");
  if (ok != std::string_view::npos) return {ok + 3, 0};
  size_t fail = line.find("FAIL");
  return {fail == std::string_view::npos ? fail : fail + 5, 1};
}

}  // namespace

int DecimalPrefixOfTwo(std::string_view text, size_t column) {
  return static_cast<int>(DecimalPrefix(SubString(text, static_cast<int>(column), 2)));
}

CallStatus StatusOfLine(std::string_view line) {
  if (line.size() <= 10) return None;
  if (line.size() >= 28 && line.compare(22, 6, "Mailed") == 0) return Mailed;
  if (line.size() >= 31 && line.compare(22, 9, "Connected") == 0) return Connected;
  return None;
}

CallDate CallDateOfLine(std::string_view line) {
  return {TwoColumnNumber(line, 0), MonthOfLine(line), TwoColumnNumber(line, 9)};
}

DateAndFlag CallDateFlag(const Config& config, std::string_view dateColumns) {
  return DateAndFlagOf(config, CallDateOfLine(dateColumns));
}

DateAndFlag DateAndFlagOf(const Config& config, const CallDate& numbers) {
  DateAndFlag result;
  result.date = ThreeNumbers(numbers.day, numbers.month, numbers.year, '.').view();
  result.weekendOrHoliday = IsWeekend(numbers) || IsFeiertag(config, result.date.view()) ? 1 : 0;
  return result;
}

int SecondOfDay(std::string_view time) {
  return TwoColumnNumber(time, 0) * 3600 + TwoColumnNumber(time, 3) * 60 + TwoColumnNumber(time, 6);
}

Field<9> StartTimeOf(std::string_view endTime, int32_t connectSeconds) {
  // Folded into the day by a full modulo rather than by adding one day: a call longer than a day
  // or a garbled end time must still give a time of day, since the costing takes its hour from it.
  int64_t start = (int64_t{SecondOfDay(endTime)} - connectSeconds - 10) % kSecondsPerDay;
  if (start < 0) start += kSecondsPerDay;
  int second = static_cast<int>(start);
  return Field<9>(ThreeNumbers(second / 3600, second / 60 % 60, second % 60, ':').view());
}

std::string_view DialledNumberOf(std::string_view line, CallStatus status) {
  constexpr size_t kStatusColumn = 22;
  std::string_view lead = status == Mailed ? "Mailed " : status == Connected ? "Connected to " : "";
  if (lead.empty() || SubString(line, kStatusColumn, static_cast<int>(lead.size())) != lead) return {};
  std::string_view rest = line.substr(kStatusColumn + lead.size());
  return rest.substr(0, rest.find(' '));
}

CallRecord ParseTimeFileLine(const Config& config, std::string_view line) {
  return ParseCallLine(config, line, StatusOfLine(line), CallDateOfLine(line));
}

CallRecord ParseCallLine(const Config& config, std::string_view line, CallStatus status, const CallDate& dateNumbers) {
  CallRecord call;
  if (status == None) return call;
  DurationPlace duration = DurationPlaceOf(line, status);
  if (duration.start == std::string_view::npos) return call;

  call.status = status;
  DateAndFlag date = DateAndFlagOf(config, dateNumbers);
  call.date = date.date;
  call.weekendOrHoliday = date.weekendOrHoliday;
  call.countryCode = CountryCodeOf(line);
  call.nodeName = NodeNameOf(line);
  call.areaCode = AreaCodeOf(config, line);
  call.connectSeconds = DurationAt(line, duration.start);
  call.failed = duration.failed;
  call.startTime = StartTimeOf(SubString(line, 12, 8), call.connectSeconds);
  return call;
}
