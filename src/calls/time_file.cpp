#include "calls/time_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "calls/call_cost.h"
#include "calls/call_selection.h"
#include "calls/line_reader.h"
#include "calls/time_file_line.h"
#include "util/field.h"

// The reading side turns the time files into ReadItems: which file starts and ends, and every
// call that the request counts, parsed, selected and given its zone. The counting side counts the
// calls' units and the calls, writes the trace line of each file and hands everything to the sink.
// Each item is counted as soon as it is read, in the one thread of the run: with the status screen
// painted at the terminal's pace, a second thread for the reading made a year report no faster on
// the machines measured (one thread 1.18 s, two 1.28 s at 10^7 lines).

namespace {

// One step of the reading, as the counting side sees it.
struct ReadItem {
  enum class Kind : uint8_t {
    FileOpening,   // the time file `file` is about to be opened
    FileStarted,   // it is open; its calls come next
    Call,          // a call to count `times` times (a week report counts a day of its list)
    FileFinished,  // it was read to its end
  };
  Kind kind = Kind::Call;
  uint8_t times = 1;
  int16_t file = 0;
  uint32_t line = 0;  // a call's line number in its time file; the lines a finished file had
  CallRecord call;
  // The number the call's line dialled, empty unless the sink asks for it; it points into the
  // line, which lasts while the item is counted.
  std::string_view dialledNumber;
};

// ---- the counting side --------------------------------------------------------------------------

// A call longer than this is named in a warning: no modem line stays up for days.
constexpr int32_t kLongCallSeconds = 86400;

struct Counting {
  const Config& config;
  const CostTables& costing;
  const Trace& trace;
  int kind;
  CallSink& sink;
  ReadingResult& result;
};

// Counts an item; a call gets its units here.
Status Count(Counting& counting, ReadItem& item) {
  const Field<99>& path = counting.config.timeFiles[item.file];
  CallTotals& totals = counting.result.totals;
  switch (item.kind) {
    case ReadItem::Kind::FileOpening:
      return counting.trace.Log("  TimeFile: Bearbeite File -> " + path.str());
    case ReadItem::Kind::FileStarted:
      return counting.sink.TimeFileStarted(path.view());
    case ReadItem::Kind::Call:
    {
      CallRecord& call = item.call;
      if (Status costed = PutUnits(counting.costing, call); !costed.ok()) return costed;
      if (call.connectSeconds > kLongCallSeconds) counting.sink.LongCall(path.view(), item.line, call.connectSeconds);
      if (counting.kind == AllNodesReport) {
        AddToNodeList(counting.result.nodes, totals, call);
        return counting.sink.CallCounted(call, item.dialledNumber, totals);
      }
      for (int i = 0; i < item.times; ++i) {
        CountCall(totals, call);
        if (Status handed = counting.sink.CallCounted(call, item.dialledNumber, totals); !handed.ok()) return handed;
      }
      return {};
    }
    case ReadItem::Kind::FileFinished: {
      totals.fileLines = item.line;
      Status finished = counting.sink.TimeFileFinished(path.view(), totals);
      ResetFileTotals(totals);
      return finished;
    }
  }
  return {};
}

// Counts the item; false when that failed, which ends the reading with status.
bool Counted(Counting& counting, ReadItem& item, Status& status) {
  status = Count(counting, item);
  return status.ok();
}

// ---- the reading side ---------------------------------------------------------------------------

// What the reading needs at hand for every line.
struct Reading {
  const Config& config;
  SelectionValues request;
  DayVerdicts days;
  CostTables costing;
  bool dialledNumbers = false;  // whether the counting side asks for the number each call dialled
  ReadItem item;  // the call being read, parsed and counted in place
};

// How often the call, whose date may be counted, counts: 0 when the request does not select it.
int TimesCounted(const Reading& reading, const CallRecord& call) {
  const int kind = reading.request.kind;
  if (kind == AllNodesReport) return 1;
  if (IsWeekKind(kind)) return WeekEntriesMatching(call.date, reading.request);
  if (!NodeTakesPart(reading.request)) return 1;
  return IsCallSelected(call, reading.request) ? 1 : 0;
}

// A line that the month verdict let pass. False when the reading is to end, with status saying why
// (the line, or the counting of its call).
bool ReadLine(Reading& reading, PaddedLine line, uint64_t lineNumber, Counting& counting, Status& status) {
  CallStatus callStatus = StatusOfLine(line);
  if (callStatus == None) return true;
  // Costing changes nothing but the call itself, so a call that its date already rules out is
  // neither parsed further nor costed.
  const DayVerdicts::Day& day = reading.days.DayOf(line);
  if (!day.mayBeCounted) return true;
  ReadItem& item = reading.item;
  CallRecord& call = item.call;
  if (!ParseCallLine(reading.config, line, callStatus, day.date, day.weekendOrHoliday, call)) return true;
  int times = TimesCounted(reading, call);
  if (times == 0) {
    // A call the request leaves out is costed all the same: a tariff that it finds incomplete
    // ends the run as for any other call.
    status = CostCall(reading.costing, call);
    return status.ok();
  }
  PutZone(reading.costing, call);
  item.kind = ReadItem::Kind::Call;
  item.times = static_cast<uint8_t>(times);
  item.line = static_cast<uint32_t>(lineNumber);
  item.dialledNumber = reading.dialledNumbers ? DialledNumberOf(line, callStatus) : std::string_view{};
  return Counted(counting, item, status);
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

// Counts an item of kind for file (with the lines it had, when it was read to its end); false when
// the reading is to end, with status saying why.
bool CountedFileItem(Counting& counting, ReadItem::Kind kind, int file, Status& status, uint64_t lines = 0) {
  ReadItem item;
  item.kind = kind;
  item.file = static_cast<int16_t>(file);
  item.line = static_cast<uint32_t>(lines);
  return Counted(counting, item, status);
}

// Reads the lines of an open time file, and counts them; false when the reading is to end.
bool ReadLines(Reading& reading, const Field<99>& path, int fd, Counting& counting, Status& status, uint64_t& lines) {
  LineReader reader(fd);
  // Most lines of a time file lie outside the requested period: they are turned away from a few
  // bytes, right where the line is found.
  auto wanted = [&days = reading.days](const char* text, size_t length) { return !days.RulesOutMonth(text, length); };
  LineReader::Result result = reader.ForEachLine(
      wanted, [&](PaddedLine line) { return ReadLine(reading, line, reader.lineNumber(), counting, status); });
  if (result == LineReader::Result::Error) status = TimeFileFatal(FatalCause::TimeFileRead, path.view());
  lines = reader.linesRead();
  return result == LineReader::Result::End;
}

bool ReadTimeFile(Reading& reading, int file, Counting& counting, Status& status) {
  const Field<99>& path = reading.config.timeFiles[file];
  if (!CountedFileItem(counting, ReadItem::Kind::FileOpening, file, status)) return false;
  OpenTimeFile open(path.c_str());
  if (!open.opened()) status = TimeFileFatal(FatalCause::TimeFileOpen, path.view(), errno);
  else if (!open.readable()) status = TimeFileFatal(FatalCause::TimeFileRead, path.view());
  if (!status.ok() || !CountedFileItem(counting, ReadItem::Kind::FileStarted, file, status)) return false;
  uint64_t lines = 0;
  if (!ReadLines(reading, path, open.fd(), counting, status, lines)) return false;
  return CountedFileItem(counting, ReadItem::Kind::FileFinished, file, status, lines);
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


// Reads and counts every time file; the first failure, an exception too, ends it.
Status ReadEveryTimeFile(Reading& reading, Counting& counting) {
  Status status;
  try {
    for (int i = 0; i < reading.config.timeFileCount && i < kMaxTimeFiles; ++i)
      if (!ReadTimeFile(reading, i, counting, status)) break;
  } catch (...) {
    return StatusOfCurrentException();
  }
  return status;
}

}  // namespace

Status ReadTimeFiles(const Config& config, const ReportRequest& request, const Trace& trace, CallSink& sink,
                      ReadingResult& result) {
  result = ReadingResult{};
  SelectionValues selection = SelectionValuesOf(request);
  Reading reading{config, selection, DayVerdicts(config, selection), PrepareCosting(config), sink.NeedsDialledNumbers(), {}};
  Counting counting{config, reading.costing, trace, selection.kind, sink, result};
  return ReadEveryTimeFile(reading, counting);
}
