// Which calls belong to the requested report: the day, month, year, shifted month, node, single
// connection and week rules, applied to a call's date numbers and node text.
#pragma once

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
