#include "calls/call_selection.h"

#include "util/text.h"

namespace {

int NumberOf(std::string_view text) { return static_cast<int>(DecimalPrefix(text)); }

// The selection rules, with the node test given as its outcome so that a date can be judged
// before the node text is read. A requested year of 0 is the year 2000, not "no year".
bool SelectedByRules(const CallDate& call, bool nodeBegins, const SelectionValues& request) {
  const int kind = request.kind;
  const int D = request.day, M = request.month, Y = request.year;
  const bool noNode = request.node.empty();
  const bool nodeRule = NodeTakesPart(request) && nodeBegins;
  if (kind < VMonat) {
    if (D != 0 && noNode && call.day == D && call.month == M && call.year == Y) return true;
    if (D == 0 && M == 0 && noNode && call.year == Y) return true;
    if (D == 0 && M != 0 && noNode && call.month == M && call.year == Y) return true;
    if (nodeRule && call.month == M && call.year == Y) return true;
    if (nodeRule && M == 0 && call.year == Y) return true;
    return false;
  }
  if (kind <= VMonatTMJ)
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
  if (request.kind == NodeAlle) return true;
  if (IsWeekKind(request.kind)) return WeekEntriesMatching(date, request) > 0;
  return SelectedByRules(date, true, request);
}

namespace {

constexpr uint64_t kYearMask = uint64_t{0xFFFF} << 48;  // columns 9 and 10

// Adds the pattern of a year and a month (0: any month) that the rules can count. A year of more
// than two digits or a month no line can show adds nothing; false when the filter cannot speak
// for the request (an unknown month, which any three letters give, or too many patterns).
bool AddPattern(DateFilter& filter, int& count, int month, int year) {
  if (year < 0 || year > 99 || month < 0 || month > 13) return true;  // no line shows such a date
  if (month == 13) return false;
  constexpr uint64_t kMonthMask = 0xFFFFFF;               // columns 3 to 5
  DateFilter::Pattern pattern;
  pattern.mask = kYearMask | (month == 0 ? 0 : kMonthMask);
  pattern.value = (uint64_t('0' + year / 10) | uint64_t('0' + year % 10) << 8) << 48;
  if (month != 0) pattern.value |= PackedMonthAbbreviation(month);
  for (int i = 0; i < count; ++i) {
    const DateFilter::Pattern& known = filter.patterns[i];
    if (known.mask == pattern.mask && known.value == pattern.value) return true;
  }
  if (count == 2) return false;
  filter.patterns[count++] = pattern;
  return true;
}

// The years and months of the rules that can hold for the request, as (month, year) pairs.
bool AddPatternsOf(DateFilter& filter, int& count, const SelectionValues& r) {
  const int kind = r.kind;
  const bool noNode = r.node.empty();
  const bool nodeRule = r.node.size() >= 2;
  if (kind == NodeAlle || kind == Keiner) return false;
  if (kind < VMonat) {
    bool ok = true;
    if (r.day != 0 && noNode) ok = ok && AddPattern(filter, count, r.month, r.year);
    if (r.day == 0 && noNode) ok = ok && AddPattern(filter, count, r.month, r.year);  // month 0: any
    if (nodeRule && r.month != 0) ok = ok && AddPattern(filter, count, r.month, r.year);
    if (nodeRule && r.month == 0) ok = ok && AddPattern(filter, count, 0, r.year);
    return ok;
  }
  if (kind <= VMonatTMJ) return AddPattern(filter, count, r.month, r.year) && AddPattern(filter, count, r.nextMonth, r.nextYear);
  if (IsWeekKind(kind)) {
    for (const CallDate& day : r.week)
      if (!AddPattern(filter, count, day.month, day.year)) return false;
    return true;
  }
  if (IsSingleConnectionKind(kind)) return r.day != 0 || !noNode || AddPattern(filter, count, r.month, r.year);
  return false;
}

}  // namespace

DateFilter DateFilterOf(const SelectionValues& request) {
  DateFilter filter;
  int count = 0;
  filter.active = AddPatternsOf(filter, count, request);
  return filter;
}

RememberingDateFilter RememberingDateFilterOf(const DateFilter& filter) {
  RememberingDateFilter remembering{filter};
  // An inactive filter lets every call-long line pass, whatever its columns.
  if (filter.active) remembering.relevant = kYearMask | filter.patterns[0].mask | filter.patterns[1].mask;
  remembering.judged = ~remembering.relevant;
  return remembering;
}
