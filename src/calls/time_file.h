// The time-file reader: reads every configured time file, costs, selects and counts the calls,
// and hands the totals to the report writers.
#pragma once

#include "run/report_request.h"

void TimeFile_Lesen(const ReportRequest& request);
