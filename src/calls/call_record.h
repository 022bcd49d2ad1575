// One parsed time-file line with its costing.
#pragma once

#include <cstdint>

#include "util/text/field.h"

enum CallStatus : int { None = 0, Mailed = 1, Connected = 2 };

// A call's date as numbers: day, month (13 for an unknown abbreviation) and two-digit year.
struct CallDate {
  int day = 0;
  int month = 0;
  int year = 0;
  bool operator==(const CallDate&) const = default;
};

// The fields that the costing, the selection, the screen and the reports read; their texts
// (dd.mm.yy, hh:mm:ss) are made where they are shown.
struct CallRecord {
  CallStatus status = None;
  CallDate date;
  int32_t startSecond = 0;  // seconds after midnight at which the call began, 10 s before it connected
  Field<29> nodeName;       // the text in parentheses, or "nicht belegt"
  Field<14> countryCode;    // country code and "-", or "-" alone
  Field<14> areaCode;       // "0" and the area code, or zone 0's first prefix
  int32_t connectSeconds = 0;
  int32_t failed = 0;
  int32_t weekendOrHoliday = 0;
  int32_t zone = 0;
  int32_t units = 0;
};
