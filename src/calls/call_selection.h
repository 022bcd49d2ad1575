// Which calls belong to the requested report: the day, month, year, shifted month, node, single
// connection and week rules, applied to a call's date numbers and node text.
#pragma once

#include <cstdint>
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

// The date numbers of a call's dd.mm.yy text.
CallDate CallDateOf(const CallRecord& call);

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
  struct Pattern {
    uint16_t year = 0;   // the two year digits as they stand in the line
    uint32_t month = 0;  // the three letters of the month, 0 for any month
  };
  bool active = false;  // false: every date may count (or the request is too odd to filter)
  int count = 0;
  Pattern patterns[2];
};

DateFilter DateFilterOf(const SelectionValues& request);

// True when the line cannot be a call that the request counts: it is too short to be a call, or
// its year is two digits and it matches no pattern. A line that the filter lets pass is judged by
// the full rules (a year like " 6" is read as a number there).
inline bool RulesOut(const DateFilter& filter, std::string_view line) {
  constexpr size_t kShortestCall = 28;  // a status word "Mailed" in columns 22 to 27
  if (line.size() < kShortestCall) return true;
  if (!filter.active) return false;
  unsigned tens = static_cast<unsigned char>(line[9]) - unsigned{'0'};
  unsigned ones = static_cast<unsigned char>(line[10]) - unsigned{'0'};
  if (tens > 9 || ones > 9) return false;
  uint16_t year = static_cast<uint16_t>(static_cast<unsigned char>(line[9]) | static_cast<unsigned char>(line[10]) << 8);
  uint32_t month = PackThree(line[3], line[4], line[5]);
  for (int i = 0; i < filter.count; ++i) {
    const DateFilter::Pattern& p = filter.patterns[i];
    if (p.year == year && (p.month == 0 || p.month == month)) return false;
  }
  return true;
}
