// The files beside a report for today's tools, as the configuration asks for them: the counted
// calls (or, for the all-nodes report, the nodes) as CSV, and the costs of a period report as an
// SVG chart, each named as its report plus ".csv" or ".svg". They are further consumers of the
// counted calls: the run hands each one over while the time files are read, and the exports are
// finished after their report, the CSV first, then the chart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"
#include "reports/cost_chart.h"
#include "reports/csv_file.h"
#include "reports/reports.h"
#include "vocabulary/fatal.h"

class ReportExports {
 public:
  explicit ReportExports(const ReportContext& context);
  ReportExports(const ReportExports&) = delete;
  ReportExports& operator=(const ReportExports&) = delete;

  // Whether the counted calls are wanted. A run without exports pays this one test per call.
  bool takesCalls() const { return callRows_ || chart_; }
  // Whether AddCall needs the number each call dialled (the CSV rows show it).
  bool needsDialledNumbers() const { return callRows_; }
  // A counted call and the number it dialled.
  Status AddCall(const CallRecord& call, std::string_view dialledNumber);
  // After the requested report: the CSV of a period report (with or without calls), of a
  // single-connection report that counted a call (like einzel.ber, an earlier run's file stays
  // when none was), and of the all-nodes report; then the chart of a period report.
  Status Finish(const NodeList& nodes);

 private:
  enum class Report { Period, SingleConnection, AllNodes };

  std::string ExportPath(std::string_view extension) const;
  Status FinishCallCsv();
  Status WriteNodeCsv(const NodeList& nodes) const;
  Status WriteChart() const;
  // written, after telling the display of the file when it is whole.
  Status Announced(WrittenFile file, std::string_view path, Status written) const;

  ReportContext context_;
  Report report_;
  std::string reportName_;  // the file the exports stand beside
  bool callRows_ = false;   // a CSV row per counted call: a period or single-connection report
  bool nodeRows_ = false;   // a CSV row per node: the all-nodes report
  bool chart_ = false;      // a period report's chart
  std::optional<CsvExportFile> callCsv_;  // opened with the first call, as einzel.ber is
  ChartPeriod chartPeriod_;
  ChartUnits chartUnits_;
};
