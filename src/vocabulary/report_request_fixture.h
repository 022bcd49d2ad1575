// For tests: a request as the command line would fill it.
#pragma once

#include "vocabulary/report_request.h"

inline ReportRequest Request(int kind, const char* day, const char* month, const char* year, const char* node = "") {
  ReportRequest request;
  request.kind = kind;
  request.day = day;
  request.month = month;
  request.year = year;
  request.node = node;
  return request;
}
