// For tests, fuzz targets and benchmarks: one time-file line parsed as the reader parses it, from
// any string, without a reader around it.
#pragma once

#include <string_view>

#include "calls/call_record.h"
#include "config/config.h"

// The CallRecord of one line (without its line end), its date judged afresh; lines that are no
// calls get status None. The line is copied into padded room that holds the characters the parse
// looks for, so that a parse that took bytes past the line's end for the line's would show.
CallRecord ParseTimeFileLine(const Config& config, std::string_view line);
