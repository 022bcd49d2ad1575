// Which calls belong to the requested report: the day, month, year, shifted month, node, single
// connection and week rules, applied to a call's date numbers and node text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "calls/call_record.h"
#include "calls/time_file_line.h"
#include "vocabulary/report_request.h"
#include "util/field.h"

// The request as numbers, worked out once per run.
struct SelectionValues {
  int kind = Keiner;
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

// The years and months a request can count, as the bytes a line shows for them: a year as its two
// digits at columns 9 and 10, a month as its abbreviation at columns 3 to 5. Most lines of a time
// file lie outside the requested period, and the filter turns them away from these few bytes.
struct DateFilter {
  // Columns 3 to 10 of a line as one number (column 3 in the lowest byte): a line matches a
  // pattern when its bytes under mask equal value. A pattern that no line can match has mask 0
  // and value 1.
  struct Pattern {
    uint64_t mask = 0;
    uint64_t value = 1;
  };
  bool active = false;  // false: every date may count (or the request is too odd to filter)
  Pattern patterns[2];
};

DateFilter DateFilterOf(const SelectionValues& request);

// The length below which a line cannot be a call: a status word "Mailed" in columns 22 to 27.
inline constexpr size_t kShortestCall = 28;

// True when the line (length bytes at text, a carriage return at its end may still be there)
// cannot be a call that the request counts: it is too short to be a call, or its year is two
// digits and it matches no pattern. A line that the filter lets pass is judged by the full rules
// (a year like " 6" is read as a number there).
inline bool RulesOut(const DateFilter& filter, const char* text, size_t length) {
  if (length < kShortestCall) return true;
  if (!filter.active) return false;
  uint64_t columns;
  std::memcpy(&columns, text + 3, sizeof columns);
  for (const DateFilter::Pattern& p : filter.patterns)
    if ((columns & p.mask) == p.value) return false;
  // Two digits "0" to "9" at columns 9 and 10: high nibbles 3, and no low nibble above 9.
  auto year = static_cast<uint16_t>(columns >> 48);
  return (year & 0xF0F0) == 0x3030 && ((year + 0x0606) & 0xF0F0) == 0x3030;
}

// A DateFilter with its verdict on the date columns it judged last. A time file runs in the order
// of its dates, so a line mostly shows the columns of the line before and its verdict is one
// comparison away; other columns are judged afresh, so the verdicts hold in any order.
struct RememberingDateFilter {
  DateFilter filter;
  uint64_t relevant = 0;  // the bits of columns 3 to 10 that a verdict depends on
  uint64_t judged = ~uint64_t{0};  // the relevant bits last judged; ~relevant before the first
  bool ruledOut = false;           // their verdict
};

RememberingDateFilter RememberingDateFilterOf(const DateFilter& filter);

// The same verdict as RulesOut(remembering.filter, text, length).
inline bool RulesOut(RememberingDateFilter& remembering, const char* text, size_t length) {
  if (length < kShortestCall) return true;
  uint64_t columns;
  std::memcpy(&columns, text + 3, sizeof columns);
  columns &= remembering.relevant;
  if (columns != remembering.judged) {
    remembering.judged = columns;
    remembering.ruledOut = RulesOut(remembering.filter, text, length);
  }
  return remembering.ruledOut;
}
