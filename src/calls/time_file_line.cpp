#include "calls/time_file_line.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <limits>
#include <optional>

#include "config/config.h"
#include "config/tariff_tables.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"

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

// The characters of columns [begin, end) of a line, both inside it.
std::string_view Columns(std::string_view line, size_t begin, size_t end) { return {line.data() + begin, end - begin}; }

// The first column from `from` on that holds c, or the line's end: for the end of a field only a
// few columns long (an area code, a duration), where a loop costs less than a call of memchr.
size_t NearColumnOf(std::string_view line, size_t from, char c) {
  while (from < line.size() && line[from] != c) ++from;
  return from;
}

// The text from column `from` up to the next delimiter or the end of the line, after the
// delimiters that stand right at `from`.
std::string_view TokenAfter(std::string_view line, size_t from, char delimiter) {
  size_t first = from;
  while (first < line.size() && line[first] == delimiter) ++first;
  if (first >= line.size()) return {};
  return Columns(line, first, std::min(line.find(delimiter, first), line.size()));
}

// The country code: the text after the line's first "+" up to the next "-"; empty when the line
// has no "+". firstDash is the line's first "-" (or kNone), which mostly ends the code.
std::string_view CountryCodeText(std::string_view line, size_t firstDash) {
  size_t plus = line.find('+');
  if (plus == kNone) return {};
  if (firstDash == kNone || firstDash > plus + 1) return Columns(line, plus + 1, std::min(firstDash, line.size()));
  return TokenAfter(line, plus + 1, '-');
}

// The area code: the text between the line's first and second run of dashes, the first starting
// at firstDash; none when the line has fewer than two runs.
std::optional<std::string_view> AreaCodeText(std::string_view line, size_t firstDash) {
  if (firstDash == kNone) return std::nullopt;
  size_t areaStart = firstDash;
  while (areaStart < line.size() && line[areaStart] == '-') ++areaStart;
  size_t secondRun = NearColumnOf(line, areaStart, '-');
  if (secondRun == line.size()) return std::nullopt;
  return Columns(line, areaStart, secondRun);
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
  for (size_t o = line.find('O'); o != kNone && o + 1 < line.size(); o = line.find('O', o + 1))
    if (line[o + 1] == 'K') return {o + 3, 0};
  size_t fail = line.find("FAIL");
  return {fail == kNone ? kNone : fail + 5, 1};
}

// A duration as the mailer writes it, read from column start: one to five digits of minutes, ":"
// and two digits of seconds, then a blank or the line's end; none for any other text, which the
// general reading below takes, giving the same for these. Read here, a year report costs 110
// instructions less per call (callgrind, 10^6 lines).
std::optional<int32_t> PlainDurationAt(std::string_view line, size_t start) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  int32_t minutes = 0;
  size_t at = start;
  for (; at < line.size() && at - start < 5 && isDigit(line[at]); ++at) minutes = 10 * minutes + (line[at] - '0');
  if (at == start || at + 3 > line.size() || line[at] != ':' || !isDigit(line[at + 1]) || !isDigit(line[at + 2]))
    return std::nullopt;
  if (at + 3 < line.size() && line[at + 3] != ' ') return std::nullopt;
  return 60 * minutes + 10 * (line[at + 1] - '0') + (line[at + 2] - '0');
}

// The duration from column start up to the next blank, at most 29 characters: the decimal value
// of its last two characters as seconds, plus 60 times the decimal value of its beginning as
// minutes ("12:34" gives 754), kept within 32 bits.
int32_t DurationAt(std::string_view line, size_t start) {
  if (std::optional<int32_t> plain = PlainDurationAt(line, start)) return *plain;
  constexpr size_t kMaxDurationText = 29;
  std::string_view text;
  if (start < line.size()) text = Columns(line, start, std::min(NearColumnOf(line, start, ' '), start + kMaxDurationText));
  std::string_view seconds = text.size() > 2 ? Columns(text, text.size() - 2, text.size()) : text;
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
  auto wordAtStatus = [line](std::string_view word) {
    return line.size() >= kStatusColumn + word.size() && std::memcmp(line.data() + kStatusColumn, word.data(), word.size()) == 0;
  };
  if (wordAtStatus("Mailed")) return Mailed;
  if (wordAtStatus("Connected")) return Connected;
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
  line = line.substr(0, std::min(line.size(), kMaxLineLength));
  const DurationStart duration = DurationStartOf(line, status);
  if (duration.column == kNone) return false;

  call.status = status;
  call.date = date;
  call.weekendOrHoliday = weekendOrHoliday;
  const size_t firstDash = line.find('-');
  call.countryCode = CountryCodeText(line, firstDash);
  call.countryCode.append("-");
  size_t open = line.find('(');
  call.nodeName = open == kNone ? std::string_view("nicht belegt") : TokenAfter(line, open + 1, ')');
  // "0" and the area code; a number without one is a call in the local area, zone 0's first prefix.
  if (std::optional<std::string_view> area = AreaCodeText(line, firstDash)) {
    call.areaCode = std::string_view("0");
    call.areaCode.append(*area);
  } else {
    call.areaCode = config.zones[0].prefixes[0].view();
  }
  call.connectSeconds = DurationAt(line, duration.column);
  call.failed = duration.failed;
  // A call line is longer than its time columns: its status stands behind them.
  call.startSecond = StartSecondOf(Columns(line, 12, 20), call.connectSeconds);
  call.zone = 0;
  call.units = 0;
  return true;
}
