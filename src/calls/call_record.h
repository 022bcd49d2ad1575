// One parsed time-file line with its costing.
#pragma once

#include <cstdint>

#include "util/field.h"

enum CallStatus : int { None = 0, Mailed = 1, Connected = 2 };

struct CallRecord {
  CallStatus status = None;
  Field<14> date;        // dd.mm.yy
  Field<9> startTime;    // hh:mm:ss
  Field<29> nodeName;    // the text in parentheses, or "nicht belegt"
  Field<14> countryCode; // country code and "-", or "-" alone
  Field<14> areaCode;    // "0" and the area code, or zone 0's first prefix
  int32_t connectSeconds = 0;
  int32_t failed = 0;
  int32_t weekendOrHoliday = 0;
  int32_t zone = 0;
  int32_t units = 0;
};
