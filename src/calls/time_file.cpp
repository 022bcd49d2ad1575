#include "calls/time_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calls/call_cost.h"
#include "calls/call_selection.h"
#include "calls/line_reader.h"
#include "calls/time_file_line.h"
#include "calls/totals.h"
#include "config/config.h"
#include "display/console.h"
#include "display/screen.h"
#include "reports/reports.h"
#include "run/fatal_error.h"
#include "run/trace.h"

namespace {

// The dot row of the all-nodes report: dots grow from column 79 leftwards to column 49, are then
// wiped from the right the same way, and so on, one step per call.
struct ProgressBar {
  int countdown = 0;
  int phase = 1;
};

void AdvanceProgressBar(ProgressBar& bar) {
  if (bar.countdown == 0) {
    bar.countdown = 31;
    CursorTo(19, 49);
    bar.phase = 1 - bar.phase;
    return;
  }
  CursorTo(19, bar.countdown + 48);
  ConsoleWrite(bar.phase == 0 ? "." : " ");
  ConsoleFlush();
  --bar.countdown;
}

struct ReadingRun {
  SelectionValues request;
  CallTotals totals;
  ProgressBar progress;
  std::string_view path;  // the time file being read
};

[[noreturn]] void TimeFileFailure(std::string_view path, std::string_view reason) {
  CursorTo(20, 0);
  ConsoleWrite(TimeFileFailureText(path, reason));
  AlarmTone();
  EndProcess(255);
}

void CountAndShow(ReadingRun& run, const CallRecord& call) {
  CountCall(run.totals, call);
  ShowCallStatus(run.totals, call, run.request.kind);
}

void HandleLine(ReadingRun& run, std::string_view line) {
  CallStatus status = StatusOfLine(line);
  if (status == None) return;
  // Costing changes nothing but the call itself, so a call that its date already rules out is
  // neither parsed further nor costed.
  CallDate date = CallDateOfLine(line);
  if (!MayBeCounted(date, run.request)) return;
  CallRecord call = ParseCallLine(line, status, date);
  if (call.status == None) return;
  CostCall(call);

  const int kind = run.request.kind;
  if (kind == NodeAlle) {
    AddToNodeList(gNodeList, run.totals, call);
    AdvanceProgressBar(run.progress);
    ShowCallStatus(run.totals, call, kind);
  } else if (IsWeekKind(kind)) {
    for (int matches = WeekEntriesMatching(date, run.request); matches > 0; --matches)
      CountAndShow(run, call);
  } else if (IsCallSelected(call, run.request)) {
    CountAndShow(run, call);
    if (IsSingleConnectionKind(kind)) Einzelbericht(run.path, call);
  }
}

int OpenTimeFile(const Field<99>& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) TimeFileFailure(path.view(), kCannotOpen);
  struct stat status;
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) TimeFileFailure(path.view(), kCannotRead);
  return fd;
}

void ReadTimeFile(ReadingRun& run, const Field<99>& path, bool debug) {
  if (debug) TraceLog("  TimeFile: Bearbeite File -> " + path.str());
  int fd = OpenTimeFile(path);
  ShowTimeFilePath(path.view());
  run.path = path.view();
  LineReader reader(fd);
  std::string_view line;
  for (;;) {
    LineReader::Result result = reader.Next(line);
    if (result == LineReader::Result::End) break;
    if (result == LineReader::Result::Error) TimeFileFailure(path.view(), kCannotRead);
    HandleLine(run, line);
  }
  close(fd);
  if (gConfig.zwischenBericht != 0 && run.request.kind != NodeAlle) {
    Zwischenbericht(path.view(), run.totals.fileCalls, run.totals.fileUnits, run.totals.fileSeconds);
    ResetFileTotals(run.totals);
  }
}

}  // namespace

std::string TimeFileFailureText(std::string_view path, std::string_view reason) {
  return " \xFE Fataler Fehler : Kann " + std::string(path) + " \n                     " +
         std::string(reason) + "\n                    Programm wird abgebrochen\n";
}

void TimeFile_Lesen(const ReportRequest& request) {
  ReadingRun run;
  run.request = SelectionValuesOf(request);
  gNodeList = NodeList{};
  PrepareCosting();

  for (int i = 0; i < gConfig.timeFileCount && i < kMaxTimeFiles; ++i)
    ReadTimeFile(run, gConfig.timeFiles[i], request.debug);

  if (run.request.kind == NodeAlle) {
    Nodebericht(gNodeList);
  } else if (!IsSingleConnectionKind(run.request.kind)) {
    Hauptbericht(run.totals);
    if (request.mail) Mailgen(run.totals);
  }
  if (request.debug) TraceLog("  Timefile: R\x81" "cksprung wird vorbereitet");
}
