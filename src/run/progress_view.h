// What the user sees of a run while it reads and writes: the status screen on a terminal, or a few
// plain lines where nobody watches. The run talks to one of them through this interface; the
// report writers see it as their ReportDisplay.
#pragma once

#include <memory>
#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"
#include "config/config.h"
#include "display/console.h"
#include "display/screen.h"
#include "reports/reports.h"
#include "util/text/plain_output.h"
#include "vocabulary/report_request.h"

class ProgressView : public ReportDisplay {
 public:
  // The report the run makes: kind, and the words of the command line that asked for it.
  virtual void ReportStarted(const ReportRequest& request, std::string_view commandWords) = 0;
  virtual void TimeFileStarted(std::string_view path) = 0;
  virtual void CallCounted(const CallTotals& totals, const CallRecord& call) = 0;
  // Whether CallCounted shows anything; a view that shows nothing need not be told of each call.
  virtual bool ShowsCalls() const { return true; }
  // The time file was read to its end; totals hold its own figures.
  virtual void TimeFileFinished(std::string_view path, const CallTotals& totals) = 0;
  // Everything is written: the closing line with the run's seconds and totals.
  virtual void RunFinished(double seconds, const CallTotals& totals) = 0;
  // The screen shows what it would have shown had every call been painted; called before a
  // failure message is written.
  virtual void BringUpToDate() = 0;
};

// The status screen, painted as pace says.
std::unique_ptr<ProgressView> MakeScreenProgress(Console& console, const Config& config, ScreenPace pace);
// Plain lines on output.
std::unique_ptr<ProgressView> MakePlainProgress(const PlainOutput& output, const Config& config);

// The closing line's text: "Danke für die Benutzung von Zalvaris V0.08 für Xenia ( seconds )".
std::string ClosingText(double seconds);
