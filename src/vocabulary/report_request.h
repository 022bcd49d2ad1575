// What the command line asked for: the one ReportRequest of a run, and the report kinds.
#pragma once

#include "util/text/field.h"

// The report and how many parameter words were given after its keyword.
enum ReportKind : int {
  NoReport = 0,
  DayBeforeReport = 1,
  DayReport = 2, DayReportD = 3, DayReportDM = 4, DayReportDMY = 5,
  MonthReport = 6, MonthReportM = 7, MonthReportMY = 8,
  YearReport = 9, YearReportY = 10,
  NodeMonthReportN = 11, NodeMonthReportNM = 12, NodeMonthReportNMY = 13,
  NodeYearReportN = 14, NodeYearReportNY = 15,
  ShiftedMonthReport = 16, ShiftedMonthReportD = 17, ShiftedMonthReportDM = 18, ShiftedMonthReportDMY = 19,
  AllNodesReport = 20,
  WeekReport = 21, WeekReportD = 22, WeekReportDM = 23, WeekReportDMY = 24,
  SingleConnectionsReport = 25, SingleConnectionsReportM = 26, SingleConnectionsReportMY = 27,
};

inline bool IsWeekKind(int kind) { return kind >= WeekReport && kind <= WeekReportDMY; }
inline bool IsSingleConnectionKind(int kind) { return kind >= SingleConnectionsReport && kind <= SingleConnectionsReportMY; }

// One date of a week report, as decimal texts without leading zeros.
struct WeekDay {
  Field<2> day;
  Field<2> month;
  Field<2> year;
};

// Filled once by the command line, then only read.
struct ReportRequest {
  int kind = NoReport;
  Field<2> day{"0"};
  Field<2> month{"0"};
  Field<2> year{"0"};
  Field<49> node;
  WeekDay week[7];
  int nextMonth = 0;
  int nextYear = 0;
  bool mail = false;
};
