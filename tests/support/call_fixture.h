// For tests: the parts of a CallRecord written the way a report shows them.
#pragma once

#include <string_view>

#include "calls/call_record.h"
#include "calls/time_file_line.h"

// The date of a dd.mm.yy text, each part read as the reader reads two date columns.
inline CallDate DateOf(std::string_view ddmmyy) {
  return {TwoColumnNumber(ddmmyy, 0), TwoColumnNumber(ddmmyy, 3), TwoColumnNumber(ddmmyy, 6)};
}
