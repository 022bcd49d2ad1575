// The full-screen status display: the frame drawn once per run, and the fields written into it.
#pragma once

#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"

// Draws the frame, labels and status label for the report kind (and the figure for kind 20).
void DrawScreen(int kind);
// Repaints the live fields after a counted call: totals, zone counts, the call itself.
void ShowCallStatus(const CallTotals& totals, const CallRecord& call, int kind);
// LogFileLine1: the time file being read (blanked first, long paths shown by their tail).
void ShowTimeFilePath(std::string_view path);
// LogFileLine2: the report file being written (not blanked first).
void ShowReportPath(std::string_view path);
