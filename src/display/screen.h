// The full-screen status display: the frame drawn once per run, and the fields written into it.
#pragma once

#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"

// Fixed places of the status screen, as CursorTo takes them (row and column from 1).
struct ScreenPosition {
  int row;
  int column;
};
inline constexpr ScreenPosition kStatusLine{19, 18};    // behind "Statusmeldung: "
inline constexpr ScreenPosition kProgressBar{19, 49};   // the dots of the all-nodes report, to 19;79
inline constexpr ScreenPosition kLogFileLine1{14, 30};  // the time file being read
inline constexpr ScreenPosition kLogFileLine2{15, 30};  // the report file being written
inline constexpr ScreenPosition kClosingLine{21, 0};    // the run's closing line below the frame

// Draws the frame, labels and status label for the report kind (and the figure for kind 20).
void DrawScreen(int kind);
// Repaints the live fields after a counted call: totals, zone counts, the call itself. The unit
// price, the currency and the zone names come from gConfig.
void ShowCallStatus(const CallTotals& totals, const CallRecord& call, int kind);
// LogFileLine1: the time file being read (blanked first, long paths shown by their tail).
void ShowTimeFilePath(std::string_view path);
// LogFileLine2: the report file being written (not blanked first).
void ShowReportPath(std::string_view path);
