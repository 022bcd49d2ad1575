#include "calls/time_file_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "config/config.h"
#include "config/tariff_tables.h"
#include "util/byte_match.h"
#include "util/calendar.h"
#include "util/text.h"

namespace {

constexpr int kSecondsPerDay = 86400;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr size_t kMaxDurationText = 29;

// Up to eight characters as one number, the first in the lowest byte.
constexpr uint64_t PackedText(std::string_view text) {
  uint64_t packed = 0;
  for (size_t i = 0; i < text.size(); ++i) packed |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return packed;
}
// The Count bytes of text from column on, packed the same way, as one load; the text must reach
// that far.
template <size_t Count>
uint64_t BytesAt(std::string_view text, size_t column) {
  static_assert(Count <= sizeof(uint64_t) && std::endian::native == std::endian::little);
  uint64_t packed = 0;
  std::memcpy(&packed, text.data() + column, Count);
  return packed;
}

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

// The months by a hash of their packed abbreviations: the sum of the second and third letters
// modulo 32 gives each month a slot of its own, and none the slot 0 (no month).
constexpr int MonthSlot(uint32_t packed) { return static_cast<int>((((packed >> 8) & 0xFF) + (packed >> 16)) % 32); }
constexpr auto kMonthOfSlot = [] {
  std::array<int, 32> months{};
  for (int month = 1; month <= 12; ++month) months[MonthSlot(PackedMonthAbbreviation(month))] = month;
  return months;
}();
static_assert([] {
  int filled = 0;
  for (int month : kMonthOfSlot) filled += month != 0;
  return filled == 12;
}(), "every month has a slot of its own");

// The month of the abbreviation in columns 3 to 5; 13 when it is not in the list.
int MonthOfLine(std::string_view line) {
  if (line.size() < 6) return 13;
  uint32_t key = PackThree(line[3], line[4], line[5]);
  int month = kMonthOfSlot[MonthSlot(key)];
  return month != 0 && PackedMonthAbbreviation(month) == key ? month : 13;
}

bool IsWeekend(const CallDate& date) {
  // An unknown month abbreviation gives month 13, which has no calendar: such a date takes the
  // weekday of the same day in January of its year, so every line gets a definite weekday.
  int month = date.month <= 12 ? date.month : 1;
  int weekday = WeekdayOf(date.day, month, FullYear(date.year));
  return weekday == 0 || weekday == 6;
}

// The characters that the parse looks for, and "OK", which is looked for as a pair.
enum Mark { kPlus, kDash, kOpen, kClose, kMarkCount };
constexpr std::array<char, kMarkCount> kMarkCharacters = {'+', '-', '(', ')'};

// Where the marks stand in a line, one bit per column: the line is looked at sixteen bytes a
// compare once, and every later search is a scan of a few words. The words are laid out for call
// lines: the first holds the date and time columns 0 to 21, which hold no marks on an ordinary
// line, and each further word 64 columns from the status word at column 22 on, so that the fields
// of an ordinary line (up to column 85) lie in the first two.
class LineMarks {
 public:
  explicit LineMarks(PaddedLine line);

  size_t size() const { return size_; }
  // The first column from `from` on that holds the mark, or size() when none does.
  size_t First(Mark mark, size_t from) const { return FirstOf(mark, from, false); }
  // The first column from `from` on that does not hold the mark, or size() when none.
  size_t FirstNot(Mark mark, size_t from) const { return FirstOf(mark, from, true); }
  // The first column of "OK", or size() when the line has none; only a "Mailed" line asks.
  size_t FirstOk() const;

 private:
  static constexpr size_t kStatusColumn = 22;
  static constexpr size_t kWords = 1 + (kMaxLineLength - kStatusColumn + 63) / 64;

  static constexpr size_t StartOf(size_t w) { return w == 0 ? 0 : kStatusColumn + 64 * (w - 1); }
  static constexpr size_t WordOf(size_t column) { return column < kStatusColumn ? 0 : 1 + (column - kStatusColumn) / 64; }
  // The columns of word w that lie before column end.
  static uint64_t Before(size_t end, size_t w);
  // The bits of the mark in word w, inverted if asked, inside the line.
  uint64_t Bits(Mark mark, size_t w, bool inverted) const {
    return (inverted ? ~bits_[w][mark] : bits_[w][mark]) & inLine_[w];
  }
  size_t FirstOf(Mark mark, size_t from, bool inverted) const {
    size_t w = WordOf(from);
    if (w >= words_) return size_;
    uint64_t word = Bits(mark, w, inverted) & ~uint64_t{0} << (from - StartOf(w));
    for (;;) {
      if (word != 0) return StartOf(w) + static_cast<size_t>(__builtin_ctzll(word));
      if (++w == words_) return size_;
      word = Bits(mark, w, inverted);
    }
  }

  const char* text_;
  size_t size_;
  size_t words_;             // the words that start inside the line
  uint64_t inLine_[kWords];  // their columns that lie inside the line
  std::array<uint64_t, kMarkCount> bits_[kWords];
};

LineMarks::LineMarks(PaddedLine line)
    : text_(line.text.data()),
      size_(std::min(line.text.size(), kMaxLineLength)),
      words_(size_ == 0 ? 0 : WordOf(size_ - 1) + 1) {
  static_assert(64 <= kLinePadding, "a word that starts inside the line ends at most 63 bytes past it, a pair 64");
  for (size_t w = 0; w < words_; ++w) {
    bits_[w] = w == 0 ? MatchesIn<32>(text_, kMarkCharacters) : MatchesIn<64>(text_ + StartOf(w), kMarkCharacters);
    inLine_[w] = Before(size_, w);
  }
}

uint64_t LineMarks::Before(size_t end, size_t w) {
  const size_t start = StartOf(w);
  const size_t width = w == 0 ? kStatusColumn : 64;
  if (end >= start + width) return width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
  return end <= start ? 0 : (uint64_t{1} << (end - start)) - 1;
}

size_t LineMarks::FirstOk() const {
  // An "O" whose "K" lies inside the line too: no byte past its end completes a pair.
  for (size_t w = 0; w < words_; ++w) {
    uint64_t pairs = w == 0 ? PairMatchesIn<32>(text_, 'O', 'K') : PairMatchesIn<64>(text_ + StartOf(w), 'O', 'K');
    uint64_t word = pairs & Before(size_ - 1, w);
    if (word != 0) return StartOf(w) + static_cast<size_t>(__builtin_ctzll(word));
  }
  return size_;
}

// Columns [begin, end) of a line.
struct Span {
  size_t begin = 0;
  size_t end = 0;
};

// The characters from column start up to the next mark or the end of the line, after skipping
// marks directly at start.
inline Span TokenAfter(const LineMarks& marks, Mark delimiter, size_t start) {
  size_t first = marks.FirstNot(delimiter, start);
  if (first == marks.size()) return {};
  return {first, marks.First(delimiter, first)};
}

// Where the duration of a call line starts, and whether it was a failed mail session; npos when
// the line names no duration (such a line is no call).
struct DurationPlace {
  size_t start = std::string_view::npos;
  int failed = 0;
};

DurationPlace DurationPlaceOf(std::string_view line, CallStatus status, const LineMarks& marks) {
  if (status == Connected) {
    size_t forWord = line.find("for");
    return {forWord == std::string_view::npos ? forWord : forWord + 4, 0};
  }
  size_t ok = marks.FirstOk();
  if (ok != marks.size()) return {ok + 3, 0};
  size_t fail = line.find("FAIL");
  return {fail == std::string_view::npos ? fail : fail + 5, 1};
}

// Where a call line's fields stand.
struct CallPlaces {
  DurationPlace duration;
  Span countryCode;    // the text before "-", empty when the line has no "+"
  bool named = false;  // the line has a "(" and so a node name
  Span nodeName;
  bool areaDialled = false;  // the number has a second run of dashes and so an area code
  Span areaCode;
};

CallPlaces PlacesOf(std::string_view line, CallStatus status, const LineMarks& marks) {
  CallPlaces places;
  places.duration = DurationPlaceOf(line, status, marks);
  size_t plus = marks.First(kPlus, 0);
  if (plus != marks.size()) places.countryCode = TokenAfter(marks, kDash, plus + 1);
  size_t open = marks.First(kOpen, 0);
  places.named = open != marks.size();
  if (places.named) places.nodeName = TokenAfter(marks, kClose, open + 1);
  // The text between the first and the second run of dashes.
  size_t firstRun = marks.First(kDash, 0);
  size_t areaStart = firstRun == marks.size() ? firstRun : marks.FirstNot(kDash, firstRun);
  size_t secondRun = areaStart == marks.size() ? areaStart : marks.First(kDash, areaStart);
  places.areaDialled = secondRun != marks.size();
  if (places.areaDialled) places.areaCode = {areaStart, secondRun};
  return places;
}

// Puts the text of span behind the first Lead characters that the field holds already, cut to
// the field's capacity as assign and append cut it, by one copy of fixed size: a padded line can
// be read that far behind any of its columns.
template <size_t Lead, size_t Capacity>
void PutSpanBehind(Field<Capacity>& field, PaddedLine line, Span span) {
  constexpr size_t kRoom = Capacity - Lead;
  static_assert(kRoom <= kLinePadding);
  std::memcpy(field.text + Lead, line.text.data() + span.begin, kRoom);
  field.length = static_cast<unsigned char>(Lead + std::min(span.end - span.begin, kRoom));
  field.text[field.length] = '\0';
}

// The record's texts are written in place: a line is parsed straight into the record the
// counting side will read.
void PutTexts(CallRecord& call, const Config& config, PaddedLine line, const CallPlaces& places) {
  PutSpanBehind<0>(call.countryCode, line, places.countryCode);
  call.countryCode.append("-");
  if (places.named)
    PutSpanBehind<0>(call.nodeName, line, places.nodeName);
  else
    call.nodeName = std::string_view("nicht belegt");
  // "0" and the area code; a number without one is a call in the local area, zone 0's first prefix.
  if (places.areaDialled) {
    call.areaCode.text[0] = '0';
    PutSpanBehind<1>(call.areaCode, line, places.areaCode);
  } else {
    call.areaCode = config.zones[0].prefixes[0].view();
  }
}

// The duration as the mailer writes it, one to five digits of minutes, ":" and two digits of
// seconds before a blank or the line's end, read right here; anything else is left to the general
// reading, which gives the same for these.
std::optional<int32_t> PlainDurationAt(std::string_view line, size_t start) {
  int32_t minutes = 0;
  size_t at = start;
  for (; at < line.size() && at - start < 5 && IsDigit(line[at]); ++at) minutes = 10 * minutes + (line[at] - '0');
  if (at == start || at + 3 > line.size() || line[at] != ':' || !IsDigit(line[at + 1]) || !IsDigit(line[at + 2]))
    return std::nullopt;
  if (at + 3 < line.size() && line[at + 3] != ' ') return std::nullopt;
  return 60 * minutes + 10 * (line[at + 1] - '0') + (line[at + 2] - '0');
}

// Minutes, ":" and two-digit seconds, read from start up to the next blank.
int32_t DurationAt(std::string_view line, size_t start) {
  if (std::optional<int32_t> plain = PlainDurationAt(line, start)) return *plain;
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
  // Asked of every line the date filter lets pass: the words compared as numbers.
  if (line.size() >= 28 && BytesAt<6>(line, 22) == PackedText("Mailed")) return Mailed;
  if (line.size() >= 31 && BytesAt<8>(line, 22) == PackedText("Connecte") && line[30] == 'd') return Connected;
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
  constexpr size_t kStatusColumn = 22;
  std::string_view lead = status == Mailed ? "Mailed " : status == Connected ? "Connected to " : "";
  if (lead.empty() || SubString(line, kStatusColumn, static_cast<int>(lead.size())) != lead) return {};
  std::string_view rest = line.substr(kStatusColumn + lead.size());
  return rest.substr(0, rest.find(' '));
}

bool ParseCallLine(const Config& config, PaddedLine line, CallStatus status, const CallDate& date,
                   int weekendOrHoliday, CallRecord& call) {
  if (status == None) return false;
  // The first kMaxLineLength bytes of a padded line are padded all the more.
  const PaddedLine piece{line.text.substr(0, kMaxLineLength)};
  CallPlaces places = PlacesOf(piece.text, status, LineMarks(piece));
  if (places.duration.start == std::string_view::npos) return false;

  call.status = status;
  call.date = date;
  call.weekendOrHoliday = weekendOrHoliday;
  PutTexts(call, config, piece, places);
  call.connectSeconds = DurationAt(piece.text, places.duration.start);
  call.failed = places.duration.failed;
  // A call line is longer than its time columns: its status stands behind them.
  call.startSecond = StartSecondOf(piece.text.substr(12, 8), call.connectSeconds);
  call.zone = 0;
  call.units = 0;
  return true;
}
