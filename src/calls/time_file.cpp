#include "calls/time_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
// With two threads the items travel through a ReadQueue; with one, each item is counted as soon as
// it is filled. (The costing is split between the sides so that neither waits for the other
// through the calls of a long report: the reading side also waits for the system to hand over
// the file's bytes.)

namespace {

// Where the reading side puts its items.
class ReadItems {
 public:
  virtual ~ReadItems() = default;
  // A fresh item to fill; null when the reading is to end.
  virtual ReadItem* Next() = 0;
  // Takes the item Next handed out last back: its line is not counted after all.
  virtual void Retract() = 0;
  // A copy of number that lives as long as the item Next handed out last.
  virtual std::string_view KeepDialledNumber(std::string_view number) = 0;
  // What was filled so far is complete: the reading may wait for the mailer now.
  virtual void Publish() = 0;
  // The reading is over, with this outcome.
  virtual void Finish(Status outcome) = 0;
};

// ---- the reading side ---------------------------------------------------------------------------

// The date columns of the last call line met and what they give: a time file runs in the order
// of its dates, so a line's date is read, judged and looked up in the calendar and the holidays
// once a day rather than once a line.
struct LastDay {
  bool known = false;
  uint64_t columns[2] = {};  // columns 0 to 7 and 3 to 10, as they lie in memory
  CallDate date;
  bool mayBeCounted = false;
  int weekendOrHoliday = 0;  // worked out for a date that may be counted
};

// What the reading needs at hand for every line.
struct Reading {
  const Config& config;
  SelectionValues request;
  DateFilter filter;
  CostTables costing;
  bool dialledNumbers = false;  // whether the counting side asks for the number each call dialled
  LastDay lastDay;
};

// How often the call, whose date may be counted, counts: 0 when the request does not select it.
int TimesCounted(const Reading& reading, const CallRecord& call) {
  const int kind = reading.request.kind;
  if (kind == NodeAlle) return 1;
  if (IsWeekKind(kind)) return WeekEntriesMatching(call.date, reading.request);
  if (!NodeTakesPart(reading.request)) return 1;
  return IsCallSelected(call, reading.request) ? 1 : 0;
}

// The day of a line with a status word, which reaches past its date columns 0 to 10.
const LastDay& DayOf(Reading& reading, std::string_view line) {
  uint64_t columns[2];
  std::memcpy(&columns[0], line.data(), sizeof columns[0]);
  std::memcpy(&columns[1], line.data() + 3, sizeof columns[1]);
  LastDay& day = reading.lastDay;
  if (day.known && columns[0] == day.columns[0] && columns[1] == day.columns[1]) return day;
  day.known = true;
  day.columns[0] = columns[0];
  day.columns[1] = columns[1];
  day.date = CallDateOfLine(line);
  day.mayBeCounted = MayBeCounted(day.date, reading.request);
  day.weekendOrHoliday = day.mayBeCounted ? WeekendOrHolidayOf(reading.config, day.date) : 0;
  return day;
}

// A line that the date filter let pass. False when the reading is to end (status says why, or
// the counting side stopped).
bool ReadLine(Reading& reading, PaddedLine line, uint64_t lineNumber, ReadItems& items, Status& status) {
  CallStatus callStatus = StatusOfLine(line);
  if (callStatus == None) return true;
  // Costing changes nothing but the call itself, so a call that its date already rules out is
  // neither parsed further nor costed.
  const LastDay& day = DayOf(reading, line);
  if (!day.mayBeCounted) return true;
  // The line is parsed straight into the item that hands it over; should it not count, the
  // item is taken back.
  ReadItem* item = items.Next();
  if (item == nullptr) return false;
  CallRecord& call = item->call;
  if (!ParseCallLine(reading.config, line, callStatus, day.date, day.weekendOrHoliday, call)) {
    items.Retract();
    return true;
  }
  int times = TimesCounted(reading, call);
  if (times == 0) {
    // A call the request leaves out is costed all the same: a tariff that it finds incomplete
    // ends the run as for any other call.
    status = CostCall(reading.costing, call);
    items.Retract();
    return status.ok();
  }
  PutZone(reading.costing, call);
  item->kind = ReadItem::Kind::Call;
  item->times = static_cast<uint8_t>(times);
  item->line = static_cast<uint32_t>(lineNumber);
  item->dialledNumber = reading.dialledNumbers ? items.KeepDialledNumber(DialledNumberOf(line, callStatus))
                                               : std::string_view{};
  return true;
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

// Puts an item of kind for file; false when the reading is to end.
bool PutFileItem(ReadItems& items, ReadItem::Kind kind, int file) {
  ReadItem* item = items.Next();
  if (item == nullptr) return false;
  item->kind = kind;
  item->file = static_cast<int16_t>(file);
  return true;
}

// Reads the lines of an open time file; false when the reading is to end.
bool ReadLines(Reading& reading, const Field<99>& path, int fd, ReadItems& items, Status& status) {
  // Whatever was read is handed on before the reader waits for more: the mailer may be writing.
  LineReader reader(fd, [&items] { items.Publish(); });
  // Most lines of a time file lie outside the requested period: they are turned away from a few
  // bytes, right where the line is found.
  auto wanted = [filter = RememberingDateFilterOf(reading.filter)](const char* text, size_t length) mutable {
    return !RulesOut(filter, text, length);
  };
  LineReader::Result result = reader.ForEachLine(
      wanted, [&](PaddedLine line) { return ReadLine(reading, line, reader.lineNumber(), items, status); });
  if (result == LineReader::Result::Error) status = TimeFileFatal(FatalCause::TimeFileRead, path.view());
  return result == LineReader::Result::End;
}

bool ReadTimeFile(Reading& reading, int file, ReadItems& items, Status& status) {
  const Field<99>& path = reading.config.timeFiles[file];
  if (!PutFileItem(items, ReadItem::Kind::FileOpening, file)) return false;
  OpenTimeFile open(path.c_str());
  if (!open.opened()) status = TimeFileFatal(FatalCause::TimeFileOpen, path.view(), errno);
  else if (!open.readable()) status = TimeFileFatal(FatalCause::TimeFileRead, path.view());
  if (!status.ok() || !PutFileItem(items, ReadItem::Kind::FileStarted, file)) return false;
  if (!ReadLines(reading, path, open.fd(), items, status)) return false;
  return PutFileItem(items, ReadItem::Kind::FileFinished, file);
}

void ReadTimeFiles(Reading& reading, ReadItems& items) {
  Status status;
  for (int i = 0; i < reading.config.timeFileCount && i < kMaxTimeFiles; ++i)
    if (!ReadTimeFile(reading, i, items, status)) break;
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

Status Count(Counting& counting, ReadItem& item) {
  const Field<99>& path = counting.config.timeFiles[item.file];
  CallTotals& totals = counting.result.totals;
  switch (item.kind) {
    case ReadItem::Kind::FileOpening:
      return counting.trace.Log("  TimeFile: Bearbeite File -> " + path.str());
    case ReadItem::Kind::FileStarted:
      return counting.sink.TimeFileStarted(path.view());
    case ReadItem::Kind::Call:
      if (Status costed = PutUnits(counting.costing, item.call); !costed.ok()) return costed;
      if (item.call.connectSeconds > kLongCallSeconds) counting.sink.LongCall(path.view(), item.line, item.call.connectSeconds);
      if (counting.kind == NodeAlle) {
        AddToNodeList(counting.result.nodes, totals, item.call);
        return counting.sink.CallCounted(item.call, item.dialledNumber, totals);
      }
      for (int i = 0; i < item.times; ++i) {
        CountCall(totals, item.call);
        if (Status handed = counting.sink.CallCounted(item.call, item.dialledNumber, totals); !handed.ok())
          return handed;
      }
      return {};
    case ReadItem::Kind::FileFinished: {
      Status finished = counting.sink.TimeFileFinished(path.view(), totals);
      ResetFileTotals(totals);
      return finished;
    }
  }
  return {};
}

// One thread: each item is counted as soon as the next one is asked for, or the reading pauses.
class CountedAtOnce : public ReadItems {
 public:
  explicit CountedAtOnce(Counting& counting) : counting_(counting) {}

  ReadItem* Next() override {
    Publish();
    if (!outcome_.ok()) return nullptr;
    filled_ = true;
    return &item_;
  }
  void Retract() override { filled_ = false; }
  std::string_view KeepDialledNumber(std::string_view number) override {
    dialledNumber_ = number;
    return dialledNumber_.view();
  }
  void Publish() override {
    if (filled_ && outcome_.ok()) outcome_ = Count(counting_, item_);
    filled_ = false;
  }
  void Finish(Status outcome) override {
    Publish();
    if (outcome_.ok()) outcome_ = std::move(outcome);
  }
  Status Outcome() { return std::move(outcome_); }

 private:
  Counting& counting_;
  ReadItem item_;
  Field<kMaxLineLength> dialledNumber_;
  bool filled_ = false;
  Status outcome_;
};

// Two threads: the reading side fills the queue's batches.
class QueuedItems : public ReadItems {
 public:
  explicit QueuedItems(ReadQueue& queue) : queue_(queue) {}
  ReadItem* Next() override { return queue_.Next(); }
  void Retract() override { queue_.Retract(); }
  std::string_view KeepDialledNumber(std::string_view number) override { return queue_.KeepDialledNumber(number); }
  void Publish() override { queue_.Publish(); }
  void Finish(Status outcome) override { queue_.Finish(std::move(outcome)); }

 private:
  ReadQueue& queue_;
};

Status CountQueued(Counting& counting, ReadQueue& queue) {
  while (ReadQueue::Batch* batch = queue.Take()) {
    for (int i = 0; i < batch->count; ++i) {
      if (Status counted = Count(counting, batch->items[i]); !counted.ok()) return counted;
    }
    Status ended = batch->last ? batch->ended : Status{};
    queue.Release();
    if (!ended.ok()) return ended;
  }
  return {};
}

Status ReadInOneThread(Reading& reading, Counting& counting) {
  CountedAtOnce items(counting);
  ReadTimeFiles(reading, items);
  return items.Outcome();
}

Status ReadInTwoThreads(Reading& reading, Counting& counting) {
  auto queue = std::make_unique<ReadQueue>();
  QueuedItems items(*queue);
  std::thread reader;
  try {
    reader = std::thread([&reading, &items] { ReadTimeFiles(reading, items); });
  } catch (const std::system_error&) {
    return ReadInOneThread(reading, counting);  // no thread to be had: the work is the same
  }
  Status counted = CountQueued(counting, *queue);
  queue->Stop();  // a reading that is still under way ends at its next item
  reader.join();
  return counted;
}

}  // namespace

Status TimeFile_Lesen(const Config& config, const ReportRequest& request, const Trace& trace, CallSink& sink,
                      ReadingResult& result, ReadingThreads threads) {
  result = ReadingResult{};
  SelectionValues selection = SelectionValuesOf(request);
  Reading reading{config, selection, DateFilterOf(selection), PrepareCosting(config), sink.NeedsDialledNumbers(), {}};
  Counting counting{config, reading.costing, trace, selection.kind, sink, result};
  if (threads == ReadingThreads::One) return ReadInOneThread(reading, counting);
  return ReadInTwoThreads(reading, counting);
}
