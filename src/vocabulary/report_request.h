// What the command line asked for: the one ReportRequest of a run, and the report kinds.
#pragma once

#include "util/field.h"

// The report and how many parameter words were given after its keyword.
enum ReportKind : int {
  Keiner = 0,
  Vortag = 1,
  Tag = 2, TagT = 3, TagTM = 4, TagTMJ = 5,
  Monat = 6, MonatM = 7, MonatMJ = 8,
  Jahr = 9, JahrJ = 10,
  NodeMonatN = 11, NodeMonatNM = 12, NodeMonatNMJ = 13,
  NodeJahrN = 14, NodeJahrNJ = 15,
  VMonat = 16, VMonatT = 17, VMonatTM = 18, VMonatTMJ = 19,
  NodeAlle = 20,
  Woche = 21, WocheT = 22, WocheTM = 23, WocheTMJ = 24,
  Einzel = 25, EinzelM = 26, EinzelMJ = 27,
};

inline bool IsWeekKind(int kind) { return kind >= Woche && kind <= WocheTMJ; }
inline bool IsSingleConnectionKind(int kind) { return kind >= Einzel && kind <= EinzelMJ; }

// One date of a week report, as decimal texts without leading zeros.
struct WeekDay {
  Field<2> day;
  Field<2> month;
  Field<2> year;
};

// Filled once by the command line, then only read.
struct ReportRequest {
  int kind = Keiner;
  Field<2> day{"0"};
  Field<2> month{"0"};
  Field<2> year{"0"};
  Field<49> node;
  WeekDay week[7];
  int nextMonth = 0;
  int nextYear = 0;
  bool mail = false;
};
