// The report writers. The run calls them with the finished figures (the single-connection writer
// with each counted call); each creates or appends its file in the report directory. A file that
// cannot be written is fatal error 2, a message that cannot be posted 110 or 111.
#pragma once

#include <cstdint>
#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"
#include "config/config.h"
#include "util/text/field.h"
#include "vocabulary/fatal.h"
#include "vocabulary/report_request.h"
#include "vocabulary/trace.h"

// The files the writers make.
enum class WrittenFile { Report, InterimReport, SingleConnections, Csv, Chart };

// What the writers tell the user; the run shows it on the status screen or as plain lines.
class ReportDisplay {
 public:
  virtual ~ReportDisplay() = default;
  // The report file at path is about to be written.
  virtual void ShowReportPath(std::string_view path) = 0;
  // The EchoMail message is being generated.
  virtual void ShowMailStarted() = 0;
  // A file is written whole at path (the single-connection report: begun, as its calls are
  // appended one by one).
  virtual void FileWritten(WrittenFile file, std::string_view path) = 0;
  // The EchoMail message is in the area as message number.
  virtual void MessagePosted(std::string_view area, uint32_t number) = 0;
};

// What every writer reads.
struct ReportContext {
  const Config& config;
  const ReportRequest& request;
  const Trace& trace;
  ReportDisplay& display;
};

// The single-connection report of a run: whether its file was cleared yet, and the time file whose
// header block was written last.
struct SingleReport {
  bool started = false;
  Field<99> lastHeaderPath;
};

// The period report (every kind but the all-nodes and the single-connection report).
Status WritePeriodReport(const ReportContext& context, const CallTotals& totals);
// Appends one interim block to zwischen.ber for the time file just read.
Status AppendInterimReport(const ReportContext& context, std::string_view timeFilePath, int32_t calls, int64_t units,
                       int64_t seconds);
// Appends one call line to einzel.ber (with a header block when the time file changed). The file
// holds the calls of the latest run only: it is deleted before this run's first line.
Status AppendSingleConnection(const ReportContext& context, SingleReport& report, std::string_view timeFilePath,
                     const CallRecord& call);
// Writes AllNode.ber for the all-nodes report.
Status WriteAllNodesReport(const ReportContext& context, const NodeList& nodes);
// Posts the period report as an EchoMail message (with /MAIL).
Status PostReportMessage(const ReportContext& context, const CallTotals& totals);
