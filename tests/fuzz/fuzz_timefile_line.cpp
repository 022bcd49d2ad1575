// One time-file line through the parser, held field by field against the reference parse written
// from the rules alone; the costing with the example tariff, and the selection of every report
// kind; and its texts, which must never act on a terminal, on the status screen and in its
// single-connection line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calls/call_cost.h"
#include "calls/call_selection.h"
#include "calls/time_file_line.h"
#include "display/console.h"
#include "display/screen.h"
#include "fuzz_support.h"
#include "reports/single_report.h"
#include "util/text/text.h"
#include "vocabulary/report_request.h"
#include "support/parse_line.h"
#include "support/reference_line_parse.h"

namespace {

SelectionValues Request(int kind, int day, int month, int year, std::string_view node = {}) {
  SelectionValues values;
  values.kind = kind;
  values.day = day;
  values.month = month;
  values.year = year;
  values.node = node;
  return values;
}

// A request of every rule, once for a fixed date and once for the line's own date, so that the
// matching branches are reached as well as the others.
std::vector<SelectionValues> RequestsAround(const CallDate& d) {
  std::vector<SelectionValues> requests;
  for (CallDate date : {CallDate{18, 3, 96}, d}) {
    requests.push_back(Request(DayReport, date.day, date.month, date.year));
    requests.push_back(Request(MonthReportMY, 0, date.month, date.year));
    requests.push_back(Request(YearReportY, 0, 0, date.year));
    requests.push_back(Request(NodeMonthReportNMY, 0, date.month, date.year, "2:2410/35"));
    requests.push_back(Request(NodeYearReportNY, 0, 0, date.year, "2:24"));
    SelectionValues shifted = Request(ShiftedMonthReportDMY, date.day, date.month, date.year);
    shifted.nextMonth = date.month % 12 + 1;
    shifted.nextYear = date.month == 12 ? (date.year + 1) % 100 : date.year;
    requests.push_back(shifted);
    SelectionValues week = Request(WeekReportDMY, date.day, date.month, date.year);
    for (int i = 0; i < 7; ++i) week.week[i] = {date.day - i, date.month, date.year};
    requests.push_back(week);
    requests.push_back(Request(SingleConnectionsReportMY, 0, date.month, date.year));
    requests.push_back(Request(SingleConnectionsReportMY, 0, 0, date.year));
    requests.push_back(Request(AllNodesReport, 0, 0, 0));
  }
  return requests;
}

// What the repaint for the call writes on a console without UTF-8, less its own cursor moves.
std::string RepaintWithoutCursorMoves(const CallRecord& call) {
  std::string bytes;
  {
    Console console(&bytes, false);
    StatusScreen screen(console, ExampleConfig(), ScreenPace::EveryCall, [] { return int64_t{0}; });
    screen.CallCounted(CallTotals(), call);
  }
  std::string rest;
  for (size_t i = 0; i < bytes.size(); ++i) {
    size_t end = bytes.compare(i, 2, "\x1b[") == 0 ? bytes.find_first_not_of("0123456789;", i + 2) : i;
    if (end != i && end != std::string::npos && bytes[end] == 'H') i = end;
    else rest += bytes[i];
  }
  return rest;
}

bool HoldsControlByte(std::string_view text) {
  for (char c : text)
    if (IsControlByte(static_cast<unsigned char>(c))) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ExampleCostTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  CallRecord call = ParseTimeFileLine(ExampleConfig(), line);
  CallDate date = CallDateOfLine(line);
  FUZZ_CHECK(call.status == None || call.status == StatusOfLine(line));
  const CallRecord reference = ReferenceParse(ExampleConfig(), line.substr(0, kMaxLineLength));
  FUZZ_CHECK(call.status == reference.status);
  if (call.status == None) return 0;
  FUZZ_CHECK(call.date == reference.date);
  FUZZ_CHECK(call.weekendOrHoliday == reference.weekendOrHoliday);
  FUZZ_CHECK(call.startSecond == reference.startSecond);
  FUZZ_CHECK(call.countryCode == reference.countryCode);
  FUZZ_CHECK(call.nodeName == reference.nodeName);
  FUZZ_CHECK(call.areaCode == reference.areaCode);
  FUZZ_CHECK(call.connectSeconds == reference.connectSeconds);
  FUZZ_CHECK(call.failed == reference.failed);

  FUZZ_CHECK(CostCall(ExampleCostTables(), call) == 0);
  FUZZ_CHECK(call.zone >= 0 && call.zone <= 9);
  FUZZ_CHECK(call.units >= 1);
  FUZZ_CHECK(call.startSecond >= 0 && call.startSecond < 86400);
  std::string single = SingleCallLine(call, ExampleConfig());
  FUZZ_CHECK(single.ends_with("\r\n") && !HoldsControlByte(std::string_view(single).substr(0, single.size() - 2)));
  FUZZ_CHECK(!HoldsControlByte(RepaintWithoutCursorMoves(call)));

  for (const SelectionValues& request : RequestsAround(date)) {
    // The reader skips a line whose date rules it out before parsing it; such a line must never
    // be one that the selection would have counted.
    bool mayBeCounted = MayBeCounted(date, request);
    bool selected = IsCallSelected(call, request);
    int weekMatches = WeekEntriesMatching(date, request);
    FUZZ_CHECK(mayBeCounted || !selected);
    FUZZ_CHECK(weekMatches >= 0 && weekMatches <= 7);
  }
  return 0;
}
