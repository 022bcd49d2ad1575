/*
 * Turns a report request into a row of numbered bars and assigns units to them. ChartPeriodOf
 * comes first and fixes the unit, the bar count and, for day charts, the runs of consecutive days.
 * BarOf and BarLabel then read that period in opposite directions, from a date to its bar and from
 * a bar to its text. AddToChart takes such a bar and keeps units without a valid place in a
 * separate sum, so none are dropped.
 */
#include "reports/cost_chart.h"

#include <algorithm>

#include "calls/call_selection.h"
#include "reports/period_text.h"
#include "util/calendar/calendar.h"

namespace {

int DaysOf(int month, int twoDigitYear) { return DaysInMonth(month, FullYear(twoDigitYear)); }

// Appends the days firstDay to lastDay of a month as the next bars; an empty range adds none.
void AddRun(ChartPeriod& period, int year, int month, int firstDay, int lastDay) {
  if (lastDay < firstDay) return;
  // firstBar is the bar count before this run is added, which keeps the bars gapless. A week adds
  // at most seven runs and a shifted month two, so runs has room if the period starts empty.
  period.runs[period.runCount++] = {year, month, firstDay, lastDay, period.barCount};
  period.barCount += lastDay - firstDay + 1;
}

// Each day of the week list is a bar; a day that follows the previous one in its month extends its run.
void AddWeekDay(ChartPeriod& period, const CallDate& date) {
  if (period.runCount > 0) {
    DayRun& last = period.runs[period.runCount - 1];
    // For 29, 30 and 31 March followed by 1 April, the first three days share one run with bars 0
    // to 2, and 1 April opens a second run at bar 3.
    if (last.year == date.year && last.month == date.month && last.lastDay + 1 == date.day) {
      ++last.lastDay;
      ++period.barCount;
      return;
    }
  }
  AddRun(period, date.year, date.month, date.day, date.day);
}

// The day, month, year and node reports: their bars follow the numbers that select their calls.
void SetPeriodOfSelection(ChartPeriod& period, const SelectionValues& r) {
  // A request with a node never becomes an hour chart, even if its day is set; its month decides
  // between months and days.
  if (r.node.empty() && r.day != 0) {
    period.unit = BarUnit::Hour;
    period.barCount = 24;
  } else if (r.month == 0) {
    period.unit = BarUnit::Month;
    period.barCount = 12;
  } else {
    AddRun(period, r.year, r.month, 1, DaysOf(r.month, r.year));
  }
}

std::optional<int> DayBarOf(const ChartPeriod& period, const CallDate& date) {
  for (int i = 0; i < period.runCount; ++i) {
    const DayRun& run = period.runs[i];
    if (date.year == run.year && date.month == run.month && date.day >= run.firstDay && date.day <= run.lastDay)
      return run.firstBar + date.day - run.firstDay;
  }
  return std::nullopt;
}

// "Mo 11" for a day the calendar knows, the day number alone for any other.
std::string WeekDayLabel(const DayRun& run, int day) {
  std::string label = std::to_string(day);
  // The month is tested first, so DaysOf is not called for a month outside 1 to 12.
  bool known = run.month >= 1 && run.month <= 12 && day >= 1 && day <= DaysOf(run.month, run.year);
  if (!known) return label;
  return std::string(kWeekdayNames[WeekdayOf(day, run.month, FullYear(run.year))], 2) + " " + label;
}

}  // namespace

ChartPeriod ChartPeriodOf(const ReportRequest& request) {
  SelectionValues r = SelectionValuesOf(request);
  ChartPeriod period;
  period.day = {r.day, r.month, r.year};
  if (r.kind >= DayBeforeReport && r.kind < ShiftedMonthReport) {
    SetPeriodOfSelection(period, r);
  } else if (r.kind >= ShiftedMonthReport && r.kind <= ShiftedMonthReportDMY) {
    AddRun(period, r.year, r.month, std::max(r.day, 1), DaysOf(r.month, r.year));
    // Start day 15 in March gives bars 0 to 16 for the 15th to the 31st, then bars 17 to 30 for 1
    // to 14 April. Start day 1 or 0 leaves this second range empty, and a short next month ends it
    // early.
    AddRun(period, r.nextYear, r.nextMonth, 1, std::min(r.day - 1, DaysOf(r.nextMonth, r.nextYear)));
  } else if (IsWeekKind(r.kind)) {
    period.withWeekdays = true;
    for (int k = 6; k >= 0; --k) AddWeekDay(period, r.week[k]);
  }
  return period;
}

std::optional<int> BarOf(const ChartPeriod& period, const CallDate& date, int startHour) {
  const CallDate& day = period.day;
  switch (period.unit) {
    case BarUnit::Hour:
      if (date.day == day.day && date.month == day.month && date.year == day.year && startHour >= 0 &&
          startHour < 24)
        return startHour;
      return std::nullopt;
    case BarUnit::Month:
      if (date.year == day.year && date.month >= 1 && date.month <= 12) return date.month - 1;
      return std::nullopt;
    case BarUnit::Day:
      return DayBarOf(period, date);
  }
  return std::nullopt;
}

std::string BarLabel(const ChartPeriod& period, int bar) {
  if (period.unit == BarUnit::Hour) return std::to_string(bar);
  if (period.unit == BarUnit::Month) return ReportMonthName(bar + 1);
  // Seen from the end, the first run that starts at or before the bar holds it. If the second run
  // starts at bar 17 with day 1, bar 20 is day 1 + 20 - 17 = 4.
  for (int i = period.runCount - 1; i >= 0; --i) {
    const DayRun& run = period.runs[i];
    if (bar < run.firstBar) continue;
    int day = run.firstDay + bar - run.firstBar;
    return period.withWeekdays ? WeekDayLabel(run, day) : std::to_string(day);
  }
  return {};
}

void AddToChart(ChartUnits& chart, std::optional<int> bar, int zone, int32_t units) {
  // The bar must be known to exist before it is dereferenced, and both indexes must lie inside the
  // units array. A zone out of range also sends the units to unplaced.
  bool placed = bar && *bar >= 0 && *bar < kMaxChartBars && zone >= 0 && zone < kZoneCount;
  if (placed) {
    chart.units[*bar][zone] += units;
  } else {
    chart.unplaced += units;
  }
}
