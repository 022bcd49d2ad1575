// The time-file reader: reads every configured time file, costs, selects and counts the calls,
// and hands the totals to the report writers.
#pragma once

#include <string>
#include <string_view>

#include "run/report_request.h"

void TimeFile_Lesen(const ReportRequest& request);

// Why a time file could not be read; the words of the message's second line.
inline constexpr std::string_view kCannotOpen = "nicht \x94" "ffnen";
inline constexpr std::string_view kCannotRead = "nicht zum \x94" "ffnen bewegen";
// The message printed at row 20 when a time file cannot be opened or read.
std::string TimeFileFailureText(std::string_view path, std::string_view reason);
