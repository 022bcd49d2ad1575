#include "calls/time_file_line.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "config/config.h"
#include "config/tariff_tables.h"
#include "util/calendar.h"
#include "util/text.h"

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr size_t kNone = std::string_view::npos;
// The status word stands from this column on.
constexpr size_t kStatusColumn = 22;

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

// The month of the abbreviation in columns 3 to 5, compared exactly; 13 when it is not in the list.
int MonthOfLine(std::string_view line) {
  constexpr std::string_view kAbbreviations = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::string_view abbreviation = SubString(line, 3, 3);
  for (int month = 1; month <= 12; ++month)
    if (abbreviation == kAbbreviations.substr(3 * static_cast<size_t>(month - 1), 3)) return month;
  return 13;
}

bool IsWeekend(const CallDate& date) {
  // An unknown month abbreviation gives month 13, which has no calendar: such a date takes the
  // weekday of the same day in January of its year, so every line gets a definite weekday.
  int month = date.month <= 12 ? date.month : 1;
  int weekday = WeekdayOf(date.day, month, FullYear(date.year));
  return weekday == 0 || weekday == 6;
}

// The text from column `from` up to the next delimiter or the end of the line, after the
// delimiters that stand right at `from`.
std::string_view TokenAfter(std::string_view line, size_t from, char delimiter) {
  size_t first = line.find_first_not_of(delimiter, from);
  if (first == kNone) return {};
  return line.substr(first, line.find(delimiter, first) - first);
}

// The country code: the text after the line's first "+" up to the next "-"; empty when the line
// has no "+".
std::string_view CountryCodeText(std::string_view line) {
  size_t plus = line.find('+');
  return plus == kNone ? std::string_view{} : TokenAfter(line, plus + 1, '-');
}

// The area code: the text between the line's first and second run of dashes; none when the line
// has fewer than two runs.
std::optional<std::string_view> AreaCodeText(std::string_view line) {
  size_t firstRun = line.find('-');
  if (firstRun == kNone) return std::nullopt;
  size_t areaStart = line.find_first_not_of('-', firstRun);
  if (areaStart == kNone) return std::nullopt;
  size_t secondRun = line.find('-', areaStart);
  if (secondRun == kNone) return std::nullopt;
  return line.substr(areaStart, secondRun - areaStart);
}

// Where the duration starts, and whether the line records a failed mail session.
struct DurationStart {
  size_t column = kNone;
  int failed = 0;
};

// A mail session's duration starts three characters after its first "OK", or else five after its
// first "FAIL"; a terminal session's four after its first "for". None (kNone) when the line has
// no such word: it names no duration and so is no call.
DurationStart DurationStartOf(std::string_view line, CallStatus status) {
  if (status == Connected) {
    size_t forWord = line.find("for");
    return {forWord == kNone ? kNone : forWord + 4, 0};
  }
  if (size_t ok = line.find("OK"); ok != kNone) return {ok + 3, 0};
  size_t fail = line.find("FAIL");
  return {fail == kNone ? kNone : fail + 5, 1};
}

// The duration from column start up to the next blank, at most 29 characters: the decimal value
// of its last two characters as seconds, plus 60 times the decimal value of its beginning as
// minutes ("12:34" gives 754), kept within 32 bits.
int32_t DurationAt(std::string_view line, size_t start) {
  constexpr size_t kMaxDurationText = 29;
  std::string_view rest = start < line.size() ? line.substr(start) : std::string_view{};
  std::string_view text = rest.substr(0, std::min(rest.find(' '), kMaxDurationText));
  std::string_view seconds = text.size() > 2 ? text.substr(text.size() - 2) : text;
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  int64_t minutes = std::clamp<int64_t>(DecimalPrefix(text), kLow, kHigh);
  return static_cast<int32_t>(std::clamp<int64_t>(DecimalPrefix(seconds) + 60 * minutes, kLow, kHigh));
}

}  // namespace

int DecimalPrefixOfTwo(std::string_view text, size_t column) {
  return static_cast<int>(DecimalPrefix(SubString(text, static_cast<int>(column), 2)));
}

CallStatus StatusOfLine(std::string_view line) {
  if (SubString(line, kStatusColumn, 6) == "Mailed") return Mailed;
  if (SubString(line, kStatusColumn, 9) == "Connected") return Connected;
  return None;
}

CallDate CallDateOfLine(std::string_view line) {
  return {TwoColumnNumber(line, 0), MonthOfLine(line), TwoColumnNumber(line, 9)};
}

Field<14> DateText(const CallDate& date) { return Field<14>(ThreeNumbers(date.day, date.month, date.year, '.').view()); }

int WeekendOrHolidayOf(const Config& config, const CallDate& date) {
  return IsWeekend(date) || IsHoliday(config, DateText(date).view()) ? 1 : 0;
}

int SecondOfDay(std::string_view time) {
  return TwoColumnNumber(time, 0) * 3600 + TwoColumnNumber(time, 3) * 60 + TwoColumnNumber(time, 6);
}

int32_t StartSecondOf(std::string_view endTime, int32_t connectSeconds) {
  // Folded into the day by a full modulo rather than by adding one day: a call longer than a day
  // or a garbled end time must still give a time of day, since the costing takes its hour from it.
  int64_t start = (int64_t{SecondOfDay(endTime)} - connectSeconds - 10) % kSecondsPerDay;
  if (start < 0) start += kSecondsPerDay;
  return static_cast<int32_t>(start);
}

Field<9> TimeText(int32_t second) {
  return Field<9>(ThreeNumbers(second / 3600, second / 60 % 60, second % 60, ':').view());
}

std::string_view DialledNumberOf(std::string_view line, CallStatus status) {
  std::string_view lead = status == Mailed ? "Mailed " : status == Connected ? "Connected to " : "";
  if (lead.empty() || SubString(line, kStatusColumn, static_cast<int>(lead.size())) != lead) return {};
  std::string_view rest = line.substr(kStatusColumn + lead.size());
  return rest.substr(0, rest.find(' '));
}

bool ParseCallLine(const Config& config, std::string_view line, CallStatus status, const CallDate& date,
                   int weekendOrHoliday, CallRecord& call) {
  if (status == None) return false;
  line = line.substr(0, kMaxLineLength);
  const DurationStart duration = DurationStartOf(line, status);
  if (duration.column == kNone) return false;

  call.status = status;
  call.date = date;
  call.weekendOrHoliday = weekendOrHoliday;
  call.countryCode = CountryCodeText(line);
  call.countryCode.append("-");
  size_t open = line.find('(');
  call.nodeName = open == kNone ? std::string_view("nicht belegt") : TokenAfter(line, open + 1, ')');
  // "0" and the area code; a number without one is a call in the local area, zone 0's first prefix.
  if (std::optional<std::string_view> area = AreaCodeText(line)) {
    call.areaCode = std::string_view("0");
    call.areaCode.append(*area);
  } else {
    call.areaCode = config.zones[0].prefixes[0].view();
  }
  call.connectSeconds = DurationAt(line, duration.column);
  call.failed = duration.failed;
  // A call line is longer than its time columns: its status stands behind them.
  call.startSecond = StartSecondOf(line.substr(12, 8), call.connectSeconds);
  call.zone = 0;
  call.units = 0;
  return true;
}
