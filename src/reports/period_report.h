// The period report: its file name and its bytes, built from the request and the run's totals.
#pragma once

#include <string>
#include <string_view>

#include "calls/totals.h"
#include "config/config.h"
#include "vocabulary/report_request.h"

// The node text cut to 8 characters with ":", "/" and "." turned into "_": 2:240/512 -> 2_240_51.
std::string NodeFileStem(std::string_view node);

// The file name without directory for the request's kind: Tag_1703.096, Maerz.096, Septembe.096,
// Jahresbe.096, 2_240_51.096, W17_03.096.
std::string PeriodReportFileName(const ReportRequest& request);

// The whole file: head with the title, statistics (or the no-costs line) and footer.
std::string PeriodReportText(const Config& config, const ReportRequest& request, const CallTotals& totals,
                             std::string_view dateText);
