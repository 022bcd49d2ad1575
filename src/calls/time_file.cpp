#include "calls/time_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "calls/call_cost.h"
#include "calls/call_selection.h"
#include "calls/line_reader.h"
#include "calls/time_file_line.h"

namespace {

// What one reading needs at hand for every line.
struct Reading {
  const Config& config;
  SelectionValues request;
  DateFilter filter;
  CostTables costing;
  CallSink& sink;
  ReadingResult& result;
};

Status CountAndHandOn(Reading& reading, const CallRecord& call, std::string_view line) {
  CountCall(reading.result.totals, call);
  return reading.sink.CallCounted(call, line, reading.result.totals);
}

Status HandleLine(Reading& reading, std::string_view line) {
  if (RulesOut(reading.filter, line)) return {};
  CallStatus status = StatusOfLine(line);
  if (status == None) return {};
  // Costing changes nothing but the call itself, so a call that its date already rules out is
  // neither parsed further nor costed.
  CallDate date = CallDateOfLine(line);
  if (!MayBeCounted(date, reading.request)) return {};
  CallRecord call = ParseCallLine(reading.config, line, status, date);
  if (call.status == None) return {};
  if (Status costed = CostCall(reading.costing, call); !costed.ok()) return costed;

  const int kind = reading.request.kind;
  if (kind == NodeAlle) {
    AddToNodeList(reading.result.nodes, reading.result.totals, call);
    return reading.sink.CallCounted(call, line, reading.result.totals);
  }
  if (IsWeekKind(kind)) {
    for (int matches = WeekEntriesMatching(date, reading.request); matches > 0; --matches)
      if (Status handed = CountAndHandOn(reading, call, line); !handed.ok()) return handed;
    return {};
  }
  if (IsCallSelected(call, reading.request)) return CountAndHandOn(reading, call, line);
  return {};
}

// Closes the time file however its reading ends.
class OpenTimeFile {
 public:
  explicit OpenTimeFile(const char* path) : fd_(open(path, O_RDONLY | O_CLOEXEC)) {}
  ~OpenTimeFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenTimeFile(const OpenTimeFile&) = delete;
  OpenTimeFile& operator=(const OpenTimeFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  // A directory opens, but cannot be read as a file.
  bool readable() const {
    struct stat status;
    return fstat(fd_, &status) == 0 && !S_ISDIR(status.st_mode);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

Status ReadLines(Reading& reading, const Field<99>& path, int fd) {
  LineReader reader(fd);
  std::string_view line;
  for (;;) {
    LineReader::Result result = reader.Next(line);
    if (result == LineReader::Result::End) return {};
    if (result == LineReader::Result::Error) return TimeFileFatal(FatalCause::TimeFileRead, path.view());
    if (Status handled = HandleLine(reading, line); !handled.ok()) return handled;
  }
}

Status ReadTimeFile(Reading& reading, const Field<99>& path, const Trace& trace) {
  if (Status traced = trace.Log("  TimeFile: Bearbeite File -> " + path.str()); !traced.ok()) return traced;
  Status read;
  {
    OpenTimeFile file(path.c_str());
    if (!file.opened()) return TimeFileFatal(FatalCause::TimeFileOpen, path.view());
    if (!file.readable()) return TimeFileFatal(FatalCause::TimeFileRead, path.view());
    if (Status started = reading.sink.TimeFileStarted(path.view()); !started.ok()) return started;
    read = ReadLines(reading, path, file.fd());
  }
  if (!read.ok()) return read;
  Status finished = reading.sink.TimeFileFinished(path.view(), reading.result.totals);
  ResetFileTotals(reading.result.totals);
  return finished;
}

}  // namespace

Status TimeFile_Lesen(const Config& config, const ReportRequest& request, const Trace& trace, CallSink& sink,
                      ReadingResult& result) {
  result = ReadingResult{};
  SelectionValues selection = SelectionValuesOf(request);
  Reading reading{config, selection, DateFilterOf(selection), PrepareCosting(config), sink, result};
  for (int i = 0; i < config.timeFileCount && i < kMaxTimeFiles; ++i)
    if (Status read = ReadTimeFile(reading, config.timeFiles[i], trace); !read.ok()) return read;
  return {};
}
