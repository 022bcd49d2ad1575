/*
 * Decides whether a call belongs to the requested report, working on numbers that
 * SelectionValuesOf draws from the request's texts. IsCallSelected gives the period rules the real
 * node test, while MayBeCounted assumes that the node fits and adds the week and all-nodes
 * reports, so it can turn a date away before the node is read. DayVerdicts remembers what
 * MayBeCounted gave, by month and for the last date.
 */
#include "calls/call_selection.h"

#include "util/text/text.h"

namespace {

int NumberOf(std::string_view text) { return static_cast<int>(DecimalPrefix(text)); }

// The selection rules, with the node test given as its outcome so that a date can be judged
// before the node text is read. A requested year of 0 is the year 2000, not "no year".
bool SelectedByRules(const CallDate& call, bool nodeBegins, const SelectionValues& request) {
  const int kind = request.kind;
  const int D = request.day, M = request.month, Y = request.year;
  const bool noNode = request.node.empty();
  // A node of one character is neither empty nor long enough to take part, so the first group of
  // kinds selects nothing for it.
  const bool nodeRule = NodeTakesPart(request) && nodeBegins;
  if (kind < ShiftedMonthReport) {
    if (D != 0 && noNode && call.day == D && call.month == M && call.year == Y) return true;
    if (D == 0 && M == 0 && noNode && call.year == Y) return true;
    if (D == 0 && M != 0 && noNode && call.month == M && call.year == Y) return true;
    if (nodeRule && call.month == M && call.year == Y) return true;
    if (nodeRule && M == 0 && call.year == Y) return true;
    return false;
  }
  // Day 15 of March, with April as the next month, covers 15 March to the month's end and 1 to 14
  // April; with day 1 the second half is empty.
  if (kind <= ShiftedMonthReportDMY)
    return (call.year == Y && call.month == M && call.day >= D) ||
           (call.year == request.nextYear && call.month == request.nextMonth && call.day <= D - 1);
  if (IsSingleConnectionKind(kind))
    return D == 0 && noNode && call.year == Y && (call.month == M || M == 0);
  return false;
}

}  // namespace

SelectionValues SelectionValuesOf(const ReportRequest& request) {
  SelectionValues values;
  values.kind = request.kind;
  values.day = NumberOf(request.day.view());
  values.month = NumberOf(request.month.view());
  values.year = NumberOf(request.year.view());
  values.node = request.node.view();
  values.nextMonth = request.nextMonth;
  values.nextYear = request.nextYear;
  for (int i = 0; i < 7; ++i)
    values.week[i] = {NumberOf(request.week[i].day.view()), NumberOf(request.week[i].month.view()),
                      NumberOf(request.week[i].year.view())};
  return values;
}

bool IsCallSelected(const CallRecord& call, const SelectionValues& request) {
  bool nodeBegins = NodeTakesPart(request) && call.nodeName.view().starts_with(request.node.view());
  return SelectedByRules(call.date, nodeBegins, request);
}

int WeekEntriesMatching(const CallDate& date, const SelectionValues& request) {
  int matching = 0;
  for (const CallDate& day : request.week)
    if (date.day == day.day && date.month == day.month && date.year == day.year) ++matching;
  return matching;
}

bool MayBeCounted(const CallDate& date, const SelectionValues& request) {
  if (request.kind == AllNodesReport) return true;
  if (IsWeekKind(request.kind)) return WeekEntriesMatching(date, request) > 0;
  // Passing true for the node can only widen the answer, never narrow it.
  return SelectedByRules(date, true, request);
}

void DayVerdicts::JudgeMonth(uint64_t columns, std::string_view line) {
  const CallDate date = CallDateOfLine(line);
  monthColumns_ = columns;
  // Stays false for a month or year outside the table, so such a line goes on to be judged by its
  // day.
  monthRuledOut_ = false;
  // Two columns give no other numbers; the bounds only keep the table's index inside it.
  if (date.month < 1 || date.month > 13 || date.year < kLowest || date.year > 99) return;
  MonthVerdict& verdict = months_[date.month][date.year - kLowest];
  if (verdict == kUnjudged) {
    verdict = kNoDayCounts;
    // The remembered columns hold no day, so the month is ruled out only if each day number two
    // columns can give fails; the first that counts ends the loop.
    for (int day = kLowest; day <= 99 && verdict == kNoDayCounts; ++day)
      if (MayBeCounted({day, date.month, date.year}, request_)) verdict = kSomeDayCounts;
  }
  monthRuledOut_ = verdict == kNoDayCounts;
}

void DayVerdicts::JudgeDay(const uint64_t (&columns)[2], std::string_view line) {
  dayKnown_ = true;
  dayColumns_[0] = columns[0];
  dayColumns_[1] = columns[1];
  day_.date = CallDateOfLine(line);
  day_.mayBeCounted = MayBeCounted(day_.date, request_);
  day_.weekendOrHoliday = day_.mayBeCounted ? WeekendOrHolidayOf(config_, day_.date) : 0;
}
