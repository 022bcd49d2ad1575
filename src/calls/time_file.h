// The time-file reader: reads every configured time file line by line, costs each call, selects
// the calls of the requested report and counts them, and hands every counted call, and the start
// and end of every file, to a CallSink. What becomes of them (the screen, the progress bar, the
// single-connection and interim reports) is the sink's business, not the reader's.
#pragma once

#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"
#include "config/config.h"
#include "vocabulary/fatal.h"
#include "vocabulary/report_request.h"
#include "vocabulary/trace.h"

class CallSink {
 public:
  virtual ~CallSink() = default;
  // The time file at path is open; its lines come next.
  virtual Status TimeFileStarted(std::string_view path) = 0;
  // Whether the sink is to be handed every counted call, asked once before the first file: a sink
  // that neither shows nor writes anything per call says no, and the reading then makes no call
  // to it per call.
  virtual bool TakesCalls() const { return true; }
  // A call was counted; totals already hold it (for the all-nodes report: the run's units,
  // seconds and calls, the node's entry is in the node list). A week report hands a call once
  // for each day of the week list that it matches. dialledNumber is the number the line dialled,
  // when NeedsDialledNumbers says so (else empty): the record does not keep it, since only an
  // export reads it. False when the call could not be handed on: CallFailure then says why, and the
  // reading ends.
  virtual bool CallCounted(const CallRecord& call, std::string_view dialledNumber, const CallTotals& totals) = 0;
  virtual Status CallFailure() const { return {}; }
  virtual bool NeedsDialledNumbers() const { return false; }
  // The time file at path was read to its end; the file totals of totals are its own. They are
  // set back to 0 afterwards.
  virtual Status TimeFileFinished(std::string_view path, const CallTotals& totals) = 0;
  // The call about to be counted lasted longer than a day (seconds): a damaged duration, most
  // likely, counted as it was read. line is its number in the time file at path.
  virtual void LongCall(std::string_view /*path*/, int64_t /*line*/, int32_t /*seconds*/) {}
};

// What the reader counted: the totals and, for the all-nodes report, the node list.
struct ReadingResult {
  CallTotals totals;
  NodeList nodes;
};

// Reads the time files of config for the request. A time file that cannot be opened or read, or
// that is no regular file, a call that needs a unit length the tariff lacks, and a fatal condition
// of the sink end the reading at once, after everything read before them was handed on; so does an
// exception (memory that cannot be had: fatal error 253), which comes back as a Status too.
Status ReadTimeFiles(const Config& config, const ReportRequest& request, const Trace& trace, CallSink& sink,
                     ReadingResult& result);
