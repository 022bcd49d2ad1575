#include "calls/time_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "calls/call_cost.h"
#include "calls/call_selection.h"
#include "calls/line_reader.h"
#include "calls/read_queue.h"
#include "calls/time_file_line.h"
#include "util/field.h"

// The reading side turns the time files into ReadItems: which file starts and ends, and every
// call that the request counts, parsed, selected and given its zone. The counting side counts the
// calls' units and the calls, writes the trace line of each file and hands everything to the sink.
// The reading side pushes each finished item to a hand-over and the counting side takes them from
// it in order: with two threads a ReadQueue between them, with one the counting of each item right
// where it is pushed. (The costing is split between the sides so that neither waits for the other
// through the calls of a long report: the reading side also waits for the system to hand over the
// file's bytes.)

namespace {

// Where the reading side puts its items.
class ItemHandOver {
 public:
  virtual ~ItemHandOver() = default;
  // Hands a finished item on; false when the reading is to end.
  virtual bool Push(const ReadItem& item) = 0;
  // What was pushed so far is complete: the reading may wait for the mailer now.
  virtual void Flush() = 0;
  // The reading is over, with this outcome.
  virtual void Finish(Status outcome) = 0;
};

// ---- the reading side ---------------------------------------------------------------------------

// What the reading needs at hand for every line.
struct Reading {
  const Config& config;
  SelectionValues request;
  DayVerdicts days;
  CostTables costing;
  bool dialledNumbers = false;  // whether the counting side asks for the number each call dialled
  ReadItem item;  // the call being read, parsed in place
};

// How often the call, whose date may be counted, counts: 0 when the request does not select it.
int TimesCounted(const Reading& reading, const CallRecord& call) {
  const int kind = reading.request.kind;
  if (kind == AllNodesReport) return 1;
  if (IsWeekKind(kind)) return WeekEntriesMatching(call.date, reading.request);
  if (!NodeTakesPart(reading.request)) return 1;
  return IsCallSelected(call, reading.request) ? 1 : 0;
}

// A line that the month verdict let pass. False when the reading is to end (status says why, or
// the counting side stopped).
bool ReadLine(Reading& reading, PaddedLine line, uint64_t lineNumber, ItemHandOver& items, Status& status) {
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
  return items.Push(item);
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

// Pushes an item of kind for file (with the lines it had, when it was read to its end); false when
// the reading is to end.
bool PushFileItem(ItemHandOver& items, ReadItem::Kind kind, int file, uint64_t lines = 0) {
  ReadItem item;
  item.kind = kind;
  item.file = static_cast<int16_t>(file);
  item.line = static_cast<uint32_t>(lines);
  return items.Push(item);
}

// Reads the lines of an open time file, and counts them; false when the reading is to end.
bool ReadLines(Reading& reading, const Field<99>& path, int fd, ItemHandOver& items, Status& status, uint64_t& lines) {
  // Whatever was read is handed on before the reader waits for more: the mailer may be writing.
  LineReader reader(fd, [&items] { items.Flush(); });
  // Most lines of a time file lie outside the requested period: they are turned away from a few
  // bytes, right where the line is found.
  auto wanted = [&days = reading.days](const char* text, size_t length) { return !days.RulesOutMonth(text, length); };
  LineReader::Result result = reader.ForEachLine(
      wanted, [&](PaddedLine line) { return ReadLine(reading, line, reader.lineNumber(), items, status); });
  if (result == LineReader::Result::Error) status = TimeFileFatal(FatalCause::TimeFileRead, path.view());
  lines = reader.linesRead();
  return result == LineReader::Result::End;
}

bool ReadTimeFile(Reading& reading, int file, ItemHandOver& items, Status& status) {
  const Field<99>& path = reading.config.timeFiles[file];
  if (!PushFileItem(items, ReadItem::Kind::FileOpening, file)) return false;
  OpenTimeFile open(path.c_str());
  if (!open.opened()) status = TimeFileFatal(FatalCause::TimeFileOpen, path.view(), errno);
  else if (!open.readable()) status = TimeFileFatal(FatalCause::TimeFileRead, path.view());
  if (!status.ok() || !PushFileItem(items, ReadItem::Kind::FileStarted, file)) return false;
  uint64_t lines = 0;
  if (!ReadLines(reading, path, open.fd(), items, status, lines)) return false;
  return PushFileItem(items, ReadItem::Kind::FileFinished, file, lines);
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

// Reads every time file and hands the outcome on last, whatever ends the reading.
void ReadEveryTimeFile(Reading& reading, ItemHandOver& items) {
  Status status;
  try {
    for (int i = 0; i < reading.config.timeFileCount && i < kMaxTimeFiles; ++i)
      if (!ReadTimeFile(reading, i, items, status)) break;
  } catch (...) {
    status = StatusOfCurrentException();
  }
  items.Finish(std::move(status));
}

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

// Counts every item until the reading's outcome; the first failure ends the counting.
Status CountPopped(Counting& counting, ReadQueue& queue) {
  while (ReadItem* item = queue.Pop())
    if (Status counted = Count(counting, *item); !counted.ok()) return counted;
  return queue.Outcome();
}

// One thread: each item is counted as it is pushed.
class CountedAtOnce : public ItemHandOver {
 public:
  explicit CountedAtOnce(Counting& counting) : counting_(counting) {}

  bool Push(const ReadItem& item) override {
    item_ = item;
    outcome_ = Count(counting_, item_);
    return outcome_.ok();
  }
  void Flush() override {}
  void Finish(Status outcome) override {
    if (outcome_.ok()) outcome_ = std::move(outcome);
  }
  Status Outcome() { return std::move(outcome_); }

 private:
  Counting& counting_;
  ReadItem item_;
  Status outcome_;
};

// Two threads: the reading side pushes into the queue.
class Queued : public ItemHandOver {
 public:
  explicit Queued(ReadQueue& queue) : queue_(queue) {}
  bool Push(const ReadItem& item) override { return queue_.Push(item); }
  void Flush() override { queue_.Flush(); }
  void Finish(Status outcome) override { queue_.Finish(std::move(outcome)); }

 private:
  ReadQueue& queue_;
};

Status ReadInOneThread(Reading& reading, Counting& counting) {
  CountedAtOnce items(counting);
  ReadEveryTimeFile(reading, items);
  return items.Outcome();
}

Status ReadInTwoThreads(Reading& reading, Counting& counting) {
  auto queue = std::make_unique<ReadQueue>();
  Queued items(*queue);
  std::thread reader;
  try {
    reader = std::thread([&reading, &items] { ReadEveryTimeFile(reading, items); });
  } catch (const std::system_error&) {
    return ReadInOneThread(reading, counting);  // no thread to be had: the work is the same
  }
  Status counted;
  try {
    counted = CountPopped(counting, *queue);
  } catch (...) {
    counted = StatusOfCurrentException();
  }
  queue->Stop();  // a reading that is still under way ends at its next item
  reader.join();
  return counted;
}

}  // namespace

Status ReadTimeFiles(const Config& config, const ReportRequest& request, const Trace& trace, CallSink& sink,
                      ReadingResult& result, ReadingThreads threads) {
  result = ReadingResult{};
  SelectionValues selection = SelectionValuesOf(request);
  Reading reading{config, selection, DayVerdicts(config, selection), PrepareCosting(config), sink.NeedsDialledNumbers(), {}};
  Counting counting{config, reading.costing, trace, selection.kind, sink, result};
  if (threads == ReadingThreads::One) return ReadInOneThread(reading, counting);
  return ReadInTwoThreads(reading, counting);
}
