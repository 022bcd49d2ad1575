// For tests and fuzz targets: one time-file line parsed as the rules of the line format read, one
// plain search of the whole line for each thing they name, written apart from the reader's parse
// (only the decimal prefix, the calendar and the holiday list are shared), so that the reader's
// parse is held against the rules on every line the tests and the fuzzer can make.
#pragma once

#include <string_view>

#include "calls/call_record.h"
#include "config/config.h"

// The CallRecord of a line of at most 199 bytes without its line end (zone and units 0); status
// None when the line is no call, or names no duration.
CallRecord ReferenceParse(const Config& config, std::string_view line);
