// Which calls belong to the requested report: the day, month, year, shifted month, node, single
// connection and week rules, applied to a call's date numbers and node text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "calls/call_record.h"
#include "calls/time_file_line.h"
#include "config/config.h"
#include "util/text/field.h"
#include "vocabulary/report_request.h"

// The request as numbers, worked out once per run.
struct SelectionValues {
  int kind = NoReport;
  int day = 0;
  int month = 0;
  int year = 0;
  Field<49> node;
  int nextMonth = 0;
  int nextYear = 0;
  CallDate week[7];
};

SelectionValues SelectionValuesOf(const ReportRequest& request);

// Whether a call's node can change whether it is selected: only a node of two characters or more
// takes part in the rules. When none does, every call whose date MayBeCounted is selected.
inline bool NodeTakesPart(const SelectionValues& request) { return request.node.size() >= 2; }
// True when the call belongs to the requested period (kinds 1 to 19 and 25 to 27).
bool IsCallSelected(const CallRecord& call, const SelectionValues& request);
// How many of the seven days of a week report the date equals (the days differ, so 0 or 1).
int WeekEntriesMatching(const CallDate& date, const SelectionValues& request);
// False when a call of this date cannot be counted for the request, whatever its node: such a line
// needs neither to be parsed further nor costed.
bool MayBeCounted(const CallDate& date, const SelectionValues& request);

// The length below which a line cannot be a call: a status word "Mailed" in columns 22 to 27.
inline constexpr size_t kShortestCall = 28;

// Whether a line's date is counted: the one place that judges a date for the reading. Every verdict
// comes from MayBeCounted, the rules above; what is kept is only what they gave for the date
// columns seen last. A time file runs in the order of its dates, so a line mostly shows the columns
// of the line before, and its verdict is one comparison away. Columns are compared as raw bytes,
// all of them, so the verdicts hold in any order of lines and on any byte order.
class DayVerdicts {
 public:
  DayVerdicts(const Config& config, const SelectionValues& request) : config_(config), request_(request) {}

  // Asked of every line as it is found (length bytes at text; a carriage return at its end may
  // still be there): true when it cannot be a call that the request counts, as it is too short to
  // be a call or no day of its month and year (columns 3 to 10) may be counted. Most lines of a
  // time file lie outside the requested period, and they are turned away from these few bytes.
  bool RulesOutMonth(const char* text, size_t length) {
    if (length < kShortestCall) return true;
    uint64_t columns;
    std::memcpy(&columns, text + 3, sizeof columns);
    if (columns != monthColumns_) JudgeMonth(columns, {text, length});
    return monthRuledOut_;
  }

  struct Day {
    CallDate date;
    bool mayBeCounted = false;
    int weekendOrHoliday = 0;  // worked out for a date that may be counted
  };
  // The day of a line that reaches past its date columns 0 to 10, as a call line does.
  const Day& DayOf(std::string_view line) {
    uint64_t columns[2];  // columns 0 to 7 and 3 to 10: the whole date
    std::memcpy(&columns[0], line.data(), sizeof columns[0]);
    std::memcpy(&columns[1], line.data() + 3, sizeof columns[1]);
    if (!dayKnown_ || columns[0] != dayColumns_[0] || columns[1] != dayColumns_[1]) JudgeDay(columns, line);
    return day_;
  }

 private:
  // The numbers two date columns can give: "-9" to "99".
  static constexpr int kLowest = -9;
  static constexpr int kNumbers = 99 - kLowest + 1;
  enum MonthVerdict : int8_t { kUnjudged, kSomeDayCounts, kNoDayCounts };

  void JudgeMonth(uint64_t columns, std::string_view line);
  void JudgeDay(const uint64_t (&columns)[2], std::string_view line);

  const Config& config_;
  SelectionValues request_;
  // Whether any day of a month (1 to 13) and year may be counted, judged when first met.
  MonthVerdict months_[14][kNumbers] = {};
  // The month columns seen last and their verdict; before the first judgement, columns of eight
  // zero bytes that are not ruled out (a safe verdict: the day of such a line is judged).
  uint64_t monthColumns_ = 0;
  bool monthRuledOut_ = false;
  bool dayKnown_ = false;
  uint64_t dayColumns_[2] = {};
  Day day_;
};
