// A CSV export on its way to its file. A year report can count millions of calls, so the rows are
// never held whole: they gather in a buffer that goes to the file whenever it is full, and the
// buffer is reused, so that a row costs no allocation once it has grown.
#pragma once

#include <string>
#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"
#include "config/config.h"
#include "reports/report_file.h"
#include "vocabulary/fatal.h"

class CsvExportFile {
 public:
  // Replaces the file at path; the header row comes first.
  CsvExportFile(const std::string& path, std::string_view header);

  // The row of a counted call of a period or single-connection report.
  Status AddCall(const CallRecord& call, std::string_view dialledNumber, const Config& config);
  // The row of a node of the all-nodes report.
  Status AddNode(const NodeEntry& node, const Config& config);
  // Writes the rest of the rows; the file is complete when this succeeds.
  Status Commit();

 private:
  Status WriteWhenFull();

  ReplacedReportFile file_;
  std::string rows_;
};
