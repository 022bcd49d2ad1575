#include "calls/time_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>

#include "calls/call_cost.h"
#include "calls/call_selection.h"
#include "calls/line_reader.h"
#include "calls/time_file_line.h"
#include "util/text/field.h"

// One loop per time file: read a line, judge its date, parse it, cost the call, count it, hand it
// to the sink. A step that fails gives a small code; it becomes a Status once, where the reading
// of the file ends.

namespace {

// A call longer than this is named in a warning: no modem line stays up for days.
constexpr int32_t kLongCallSeconds = 86400;

// What the loop needs for every line, worked out once per run.
struct Reading {
  const Config& config;
  SelectionValues request;
  DayVerdicts days;
  CostTables costing;
  CallSink& sink;
  bool sinkTakesCalls;
  bool dialledNumbers;  // whether the sink asks for the number each call dialled
  ReadingResult& result;
};

// Why a line ended the reading of its file.
struct LineFailure {
  enum class Cause : uint8_t { None, MissingBand, Sink };
  Cause cause = Cause::None;
  uint8_t zone = 0;  // with MissingBand: the zone and the band it lacks
  uint8_t band = 0;

  bool failed() const { return cause != Cause::None; }
};

Status StatusOf(const LineFailure& failure, const CallSink& sink) {
  if (failure.cause == LineFailure::Cause::MissingBand) return MissingBandFatal(failure.zone, failure.band);
  return sink.CallFailure();
}

// How often the call, whose date may be counted, counts: 0 when the request does not select it.
int TimesCounted(const Reading& reading, const CallRecord& call) {
  const int kind = reading.request.kind;
  if (kind == AllNodesReport) return 1;
  if (IsWeekKind(kind)) return WeekEntriesMatching(call.date, reading.request);
  if (!NodeTakesPart(reading.request)) return 1;
  return IsCallSelected(call, reading.request) ? 1 : 0;
}

// Counts the call `times` times into the totals (the all-nodes report: into its node's entry),
// handing it to the sink each time when the sink takes calls; false when the sink failed.
bool Count(Reading& reading, const CallRecord& call, int times, std::string_view line) {
  CallTotals& totals = reading.result.totals;
  std::string_view dialled = reading.dialledNumbers ? DialledNumberOf(line, call.status) : std::string_view{};
  if (reading.request.kind == AllNodesReport) {
    AddToNodeList(reading.result.nodes, totals, call);
    return !reading.sinkTakesCalls || reading.sink.CallCounted(call, dialled, totals);
  }
  for (int i = 0; i < times; ++i) {
    CountCall(totals, call);
    if (reading.sinkTakesCalls && !reading.sink.CallCounted(call, dialled, totals)) return false;
  }
  return true;
}

// One line that its month did not rule out: judged by its day, parsed, costed and counted.
LineFailure ReadLine(Reading& reading, std::string_view path, std::string_view line, uint64_t lineNumber,
                     CallRecord& call) {
  CallStatus status = StatusOfLine(line);
  if (status == None) return {};
  const DayVerdicts::Day& day = reading.days.DayOf(line);
  if (!day.mayBeCounted) return {};
  if (!ParseCallLine(reading.config, line, status, day.date, day.weekendOrHoliday, call)) return {};
  // A call the request leaves out is costed all the same: a tariff that it finds incomplete ends
  // the run as for any other call.
  if (int band = CostCall(reading.costing, call); band != 0)
    return {LineFailure::Cause::MissingBand, static_cast<uint8_t>(call.zone), static_cast<uint8_t>(band)};
  int times = TimesCounted(reading, call);
  if (times == 0) return {};
  if (call.connectSeconds > kLongCallSeconds) reading.sink.LongCall(path, static_cast<int64_t>(lineNumber), call.connectSeconds);
  if (!Count(reading, call, times, line)) return {LineFailure::Cause::Sink};
  return {};
}

// The time file at path, opened for reading; closed however its reading ends.
class OpenTimeFile {
 public:
  // A directory and a device are refused with a reason: the one opens but cannot be read as a
  // file, the other's reading would never end or mean nothing. A FIFO is read as the stream of a
  // mailer that writes into it.
  explicit OpenTimeFile(const char* path) : fd_(open(path, O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    struct stat status;
    if (fstat(fd_, &status) != 0) error_ = errno;
    else if (S_ISDIR(status.st_mode)) error_ = EISDIR;
    else if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) error_ = EINVAL;
  }
  ~OpenTimeFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenTimeFile(const OpenTimeFile&) = delete;
  OpenTimeFile& operator=(const OpenTimeFile&) = delete;

  // Why the file cannot be read; 0 when it can.
  Status failure(std::string_view path) const {
    if (error_ == 0) return {};
    return TimeFileFatal(fd_ < 0 ? FatalCause::TimeFileOpen : FatalCause::TimeFileRead, path, error_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  int error_ = 0;
};

Status ReadTimeFile(Reading& reading, const Field<99>& path, const Trace& trace) {
  if (Status traced = trace.Log("  TimeFile: Bearbeite File -> " + path.str()); !traced.ok()) return traced;
  OpenTimeFile file(path.c_str());
  if (Status refused = file.failure(path.view()); !refused.ok()) return refused;
  if (Status started = reading.sink.TimeFileStarted(path.view()); !started.ok()) return started;

  LineReader reader(file.fd());
  // Most lines of a time file lie outside the requested period: they are turned away from a few
  // bytes, right where the line is found.
  auto wanted = [&days = reading.days](std::string_view line) { return !days.RulesOutMonth(line.data(), line.size()); };
  CallRecord call;
  LineFailure failure;
  LineReader::Result result = reader.ForEachLine(wanted, [&](std::string_view line) {
    failure = ReadLine(reading, path.view(), line, reader.lineNumber(), call);
    return !failure.failed();
  });
  if (failure.failed()) return StatusOf(failure, reading.sink);
  if (result == LineReader::Result::Error) return TimeFileFatal(FatalCause::TimeFileRead, path.view());

  CallTotals& totals = reading.result.totals;
  totals.fileLines = static_cast<int64_t>(reader.linesRead());
  Status finished = reading.sink.TimeFileFinished(path.view(), totals);
  ResetFileTotals(totals);
  return finished;
}

// The fatal errors of memory that cannot be had and of an unknown failure.
constexpr int kOutOfMemoryFatal = 253;
constexpr int kUnknownFatal = 255;

// The fatal condition an exception stands for: memory that could not be had, as when the node
// list cannot be allocated; anything else as an unknown error.
Status StatusOfCurrentException() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return NumberedFatal(kOutOfMemoryFatal);
  } catch (...) {
    return NumberedFatal(kUnknownFatal);
  }
}

}  // namespace

Status ReadTimeFiles(const Config& config, const ReportRequest& request, const Trace& trace, CallSink& sink,
                     ReadingResult& result) {
  result = ReadingResult{};
  try {
    SelectionValues selection = SelectionValuesOf(request);
    Reading reading{config,           selection, DayVerdicts(config, selection), PrepareCosting(config),
                    sink,             sink.TakesCalls(), sink.NeedsDialledNumbers(), result};
    for (int i = 0; i < config.timeFileCount && i < kMaxTimeFiles; ++i)
      if (Status read = ReadTimeFile(reading, config.timeFiles[i], trace); !read.ok()) return read;
  } catch (...) {
    return StatusOfCurrentException();
  }
  return {};
}
