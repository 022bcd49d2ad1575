// The texts that the period report and the EchoMail message share: the title and the statistics.
#pragma once

#include <string>

#include "calls/totals.h"
#include "config/config.h"
#include "vocabulary/report_request.h"

// The reports' own month names, indexed by month number; entry 0 is one blank. March is "Maerz".
extern const char* const ReportMonthNames[13];
// The entry for a month number, or entry 0 for a number outside 1 to 12.
const char* ReportMonthName(int month);

// "Telefonkostenabrechnung f\x81r ..." for the request's kind (code page 437).
std::string ReportTitle(const ReportRequest& request);

// The statistics block, or the no-costs line when units is 0. The first two lines and the zone
// lines always end with CR LF; every later line (and the no-costs line) ends with lateLineEnd:
// "\r\n" in the report file, "\r" in the message.
std::string StatisticsBlock(const CallTotals& totals, const Config& config, const char* lateLineEnd);
