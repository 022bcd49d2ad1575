// The costs of a period report as chart data: the report's bars (the hours of a day, the days of a
// week or month, the months of a year), which bar a counted call falls on, and the units gathered
// per bar and tariff zone while the calls are counted. The SVG is drawn from these by
// cost_chart_svg.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calls/time_file_line.h"
#include "config/config.h"
#include "vocabulary/report_request.h"

inline constexpr int kMaxChartBars = 31;

enum class BarUnit : uint8_t { Hour, Day, Month };

// Consecutive days of one month that are the bars firstBar, firstBar + 1, ...
struct DayRun {
  int year = 0;  // two digits, as in the call dates
  int month = 0;
  int firstDay = 1;
  int lastDay = 0;
  int firstBar = 0;
};

// The bars of a report's period, worked out once per run.
struct ChartPeriod {
  BarUnit unit = BarUnit::Day;
  int barCount = 0;   // 0 for a request without a chart (all-nodes and single-connection reports)
  CallDate day;       // the day of an hour chart; of a month chart only the year counts
  DayRun runs[7];     // the days of a day chart, oldest first: a month, a shifted month, a week
  int runCount = 0;
  bool withWeekdays = false;  // a week chart labels its days with their weekdays
};

// The period of the request: an hour chart for a day report; a day chart for a week (the seven
// days of its week list, oldest first), a month, a shifted month (from its start day to the day
// before it in the next month) and a node month; a month chart for a year and a node year. The
// day, month, year and node reports take their bars from the numbers that select their calls (a
// day given: hours; no month: months; else the days of the month), so a chart always covers what
// its report counts.
ChartPeriod ChartPeriodOf(const ReportRequest& request);

// The bar of a call the report counts, from its date numbers and the hour it started; nothing when
// no bar holds it (a month the calendar does not know, a day the month lacks). Constant time.
std::optional<int> BarOf(const ChartPeriod& period, const CallDate& date, int startHour);

// The label under a bar: the hour ("0" to "23"), the day number ("31"), the weekday and day of a
// week chart ("Mo 11") or the report's month name ("Maerz"); code page 437.
std::string BarLabel(const ChartPeriod& period, int bar);

// The units of the counted calls per bar and zone. 64 bits, so that no sum of 32-bit units over
// a year can overflow; a fixed block, so that counting a call allocates nothing.
struct ChartUnits {
  int64_t units[kMaxChartBars][kZoneCount] = {};
  int64_t unplaced = 0;  // units of counted calls that fall on no bar
};

// Adds a counted call's units to its bar and zone, or to the unplaced units.
void AddToChart(ChartUnits& chart, std::optional<int> bar, int zone, int32_t units);
