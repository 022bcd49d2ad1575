/*
 * Pins down how a report request turns into a chart: ChartPeriodOf derives the bars, BarOf places
 * a call's date and hour on one of them, and AddToChart sums units per bar and zone. The first two
 * tests are tables whose rows pair a request with the expected result, and both build their
 * requests with the same helpers. Bars are counted from zero while labels carry calendar values,
 * so bar 0 of March is labelled 1. The third test fills a chart directly.
 */
#include "reports/cost_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "vocabulary/report_request_fixture.h"

namespace {

// The following month is passed by hand and stored as given, so a case must name the one that
// really follows: December 99 goes with 1 and 0.
ReportRequest Shifted(const char* day, const char* month, const char* year, int nextMonth, int nextYear) {
  ReportRequest request = Request(ShiftedMonthReportDMY, day, month, year);
  request.nextMonth = nextMonth;
  request.nextYear = nextYear;
  return request;
}

// The week of Sunday 3 March 1996 as the command line lists it: the given day first.
ReportRequest WeekTo3March96() {
  ReportRequest request = Request(WeekReportDMY, "3", "3", "96");
  // Runs backwards in time, opposite to the chart's bars: week[0] is 3 March and week[6] is 26
  // February, yet the first label is "Mo 26". 1996 is a leap year, so 29 February stands before 1
  // March.
  const char* days[7][2] = {{"3", "3"}, {"2", "3"}, {"1", "3"}, {"29", "2"}, {"28", "2"}, {"27", "2"}, {"26", "2"}};
  for (int i = 0; i < 7; ++i) {
    request.week[i].day = days[i][0];
    request.week[i].month = days[i][1];
    request.week[i].year = "96";
  }
  return request;
}

// Joins the labels of the bars into one string, so a single comparison covers their number, order
// and text. A period without bars gives an empty string, which the rows without a chart expect.
std::string Labels(const ChartPeriod& period) {
  std::string labels;
  for (int bar = 0; bar < period.barCount; ++bar) {
    if (bar > 0) labels += '|';
    labels += BarLabel(period, bar);
  }
  return labels;
}

// "first|first+1|...|last"
std::string Numbers(int first, int last) {
  std::string text;
  for (int n = first; n <= last; ++n) {
    if (n > first) text += '|';
    text += std::to_string(n);
  }
  return text;
}

TEST(CostChart, BarsFollowTheReportsPeriod) {
  const char* kMonths = "Januar|Februar|Maerz|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember";
  struct Case {
    ReportRequest request;
    BarUnit unit;
    std::string labels;
  } cases[] = {
      {Request(DayReportDMY, "18", "03", "96"), BarUnit::Hour, Numbers(0, 23)},
      {Request(DayBeforeReport, "31", "12", "99"), BarUnit::Hour, Numbers(0, 23)},
      {Request(MonthReportMY, "0", "03", "96"), BarUnit::Day, Numbers(1, 31)},
      {Request(MonthReportMY, "0", "02", "96"), BarUnit::Day, Numbers(1, 29)},
      {Request(MonthReportMY, "0", "02", "00"), BarUnit::Day, Numbers(1, 29)},  // 2000 was a leap year
      {Request(MonthReportMY, "0", "02", "97"), BarUnit::Day, Numbers(1, 28)},
      {Request(MonthReportMY, "0", "13", "96"), BarUnit::Day, ""},              // no such month, no bars
      {Request(YearReportY, "0", "0", "96"), BarUnit::Month, kMonths},
      {Request(NodeMonthReportNMY, "0", "04", "96", "2:2410/35"), BarUnit::Day, Numbers(1, 30)},
      {Request(NodeYearReportNY, "0", "0", "96", "2:2410/35"), BarUnit::Month, kMonths},
      // Shifted months: from the day to the day before it in the next month.
      {Shifted("15", "02", "96", 3, 96), BarUnit::Day, Numbers(15, 29) + "|" + Numbers(1, 14)},
      {Shifted("15", "12", "99", 1, 0), BarUnit::Day, Numbers(15, 31) + "|" + Numbers(1, 14)},
      {Shifted("1", "03", "96", 4, 96), BarUnit::Day, Numbers(1, 31)},
      {Shifted("31", "01", "97", 2, 97), BarUnit::Day, "31|" + Numbers(1, 28)},
      {Shifted("31", "04", "96", 5, 96), BarUnit::Day, Numbers(1, 30)},  // April has no 31st
      // A week: its seven days, oldest first, across the end of February.
      {WeekTo3March96(), BarUnit::Day, "Mo 26|Di 27|Mi 28|Do 29|Fr 1|Sa 2|So 3"},
      // The all-nodes and single-connection reports have no chart.
      {Request(AllNodesReport, "0", "0", "0"), BarUnit::Day, ""},
      {Request(SingleConnectionsReportMY, "0", "03", "96"), BarUnit::Day, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.kind);
    ChartPeriod period = ChartPeriodOf(c.request);
    EXPECT_EQ(period.unit, c.unit);
    // barCount may equal kMaxChartBars, because the highest bar is barCount - 1; AddToChart
    // refuses the index kMaxChartBars itself.
    EXPECT_LE(period.barCount, kMaxChartBars);
    EXPECT_EQ(Labels(period), c.labels);
  }
}

// Where bars are days, a call's bar is its distance from the first day. For 15 February to 14
// March 1996, 29 February is 29 - 15 = 14, 1 March follows on 15 and 14 March lands on 28; 15
// March is already outside. In a year report the bar is the month minus one. In a day report it is
// the hour, and the date must still match.
TEST(CostChart, CallsFallOnTheBarOfTheirDateOrHour) {
  const std::optional<int> none;
  struct Case {
    ReportRequest request;
    CallDate date;
    int hour;
    std::optional<int> bar;
  } cases[] = {
      {Request(DayReportDMY, "18", "03", "96"), {18, 3, 96}, 0, 0},
      {Request(DayReportDMY, "18", "03", "96"), {18, 3, 96}, 23, 23},
      {Request(DayReportDMY, "18", "03", "96"), {18, 3, 96}, 24, none},
      {Request(DayReportDMY, "18", "03", "96"), {17, 3, 96}, 13, none},
      {Request(MonthReportMY, "0", "03", "96"), {1, 3, 96}, 12, 0},
      {Request(MonthReportMY, "0", "03", "96"), {31, 3, 96}, 12, 30},
      {Request(MonthReportMY, "0", "03", "96"), {0, 3, 96}, 12, none},   // a garbled day the report counts
      {Request(MonthReportMY, "0", "03", "96"), {32, 3, 96}, 12, none},
      {Request(MonthReportMY, "0", "03", "96"), {1, 3, 97}, 12, none},
      {Request(YearReportY, "0", "0", "96"), {5, 1, 96}, 12, 0},
      {Request(YearReportY, "0", "0", "96"), {5, 12, 96}, 12, 11},
      {Request(YearReportY, "0", "0", "96"), {5, 13, 96}, 12, none},    // an unknown month abbreviation
      {Request(YearReportY, "0", "0", "96"), {5, 3, 95}, 12, none},
      {Shifted("15", "02", "96", 3, 96), {15, 2, 96}, 12, 0},
      {Shifted("15", "02", "96", 3, 96), {29, 2, 96}, 12, 14},
      {Shifted("15", "02", "96", 3, 96), {1, 3, 96}, 12, 15},
      {Shifted("15", "02", "96", 3, 96), {14, 3, 96}, 12, 28},
      {Shifted("15", "02", "96", 3, 96), {15, 3, 96}, 12, none},
      {Shifted("15", "02", "96", 3, 96), {14, 2, 96}, 12, none},
      {WeekTo3March96(), {26, 2, 96}, 12, 0},
      {WeekTo3March96(), {1, 3, 96}, 12, 4},
      {WeekTo3March96(), {3, 3, 96}, 12, 6},
      {WeekTo3March96(), {25, 2, 96}, 12, none},
      {Request(AllNodesReport, "0", "0", "0"), {1, 3, 96}, 12, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.request.kind << " " << c.date.day << "." << c.date.month << "."
                                    << c.date.year << " " << c.hour);
    EXPECT_EQ(BarOf(ChartPeriodOf(c.request), c.date, c.hour), c.bar);
  }
}

TEST(CostChart, UnitsAddUpPerBarAndZoneIn64Bits) {
  static ChartUnits chart;
  // Two of these make 4294967294, more than a 32-bit sum can hold.
  constexpr int32_t kMost = 2147483647;
  AddToChart(chart, 2, 1, kMost);
  AddToChart(chart, 2, 1, kMost);
  AddToChart(chart, 2, 3, 5);
  AddToChart(chart, 30, 9, 1);
  EXPECT_EQ(chart.units[2][1], 2 * int64_t{kMost});
  EXPECT_EQ(chart.units[2][3], 5);
  EXPECT_EQ(chart.units[30][9], 1);
  // A call without a bar, or with a bar or zone out of range, counts as unplaced.
  AddToChart(chart, std::nullopt, 0, 7);
  AddToChart(chart, kMaxChartBars, 0, 11);
  AddToChart(chart, -1, 0, 13);
  AddToChart(chart, 0, kZoneCount, 17);
  AddToChart(chart, 0, -1, 19);
  // The five amounts differ, so one lost call can be named from the shortfall: a total of 56
  // instead of 67 means the 11 was dropped.
  EXPECT_EQ(chart.unplaced, 7 + 11 + 13 + 17 + 19);
  // The call without a bar came with zone 0, so had it been treated as bar 0, its 7 units would
  // show here.
  EXPECT_EQ(chart.units[0][0], 0);
}

}  // namespace
