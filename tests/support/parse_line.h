// For tests, fuzz targets and benchmarks: one time-file line parsed as the reader parses it, from
// any string, without a reader around it.
#pragma once

#include <string_view>

#include "calls/call_record.h"
#include "config/config.h"

// The CallRecord of the line's first 199 bytes (without its line end), as the reader hands them
// out, its date judged afresh; lines that are no calls get status None.
CallRecord ParseTimeFileLine(const Config& config, std::string_view line);
