// The single-connection report: one line per counted call in einzel.ber, under a header block
// for each time file.
#pragma once

#include <string>
#include <string_view>

#include "calls/call_record.h"
#include "config/config.h"

// The file name, without directory.
inline constexpr std::string_view kSingleReportFileName = "einzel.ber";

// The boxed header block that precedes the first call line of a time file.
std::string SingleHeaderBlock(std::string_view timeFilePath, std::string_view dateText);

// "dd.mm.yy hh:mm Mailed: <node padded to 20> <sec> sek. <Ok|Failed> <units> E. = <amount> <cur>".
std::string SingleCallLine(const CallRecord& call, const Config& config);
