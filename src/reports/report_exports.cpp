/*
 * Produces the CSV and SVG files that accompany a report. The constructor decides from the
 * request's kind and the configuration which exports are active; AddCall then feeds the call rows
 * and the chart sums one call at a time, and Finish writes out what is left. Finish must come
 * after the last AddCall, since it commits the call CSV and draws the chart from the collected
 * units.
 */
#include "reports/report_exports.h"

#include "calls/call_selection.h"
#include "calls/time_file_line.h"
#include "reports/cost_chart_svg.h"
#include "reports/csv_export.h"
#include "reports/node_report.h"
#include "reports/period_report.h"
#include "reports/report_file.h"
#include "reports/single_report.h"

namespace {

// Integer division drops the started hour's remainder: 70000 seconds give hour 19.
int StartHourOf(const CallRecord& call) { return call.startSecond / 3600; }

}  // namespace

ReportExports::ReportExports(const ReportContext& context) : context_(context) {
  const int kind = context.request.kind;
  const bool csv = context.config.csvExport;
  if (kind == AllNodesReport) {
    report_ = Report::AllNodes;
    reportName_ = kNodeReportFileName;
    nodeRows_ = csv;
  } else if (IsSingleConnectionKind(kind)) {
    report_ = Report::SingleConnection;
    reportName_ = kSingleReportFileName;
    callRows_ = csv;
  } else {
    report_ = Report::Period;
    reportName_ = PeriodReportFileName(context.request);
    callRows_ = csv;
    chart_ = context.config.chart;
    // The period is set only when a chart is wanted, so each use of chartPeriod_ must stay behind
    // a test of chart_.
    if (chart_) chartPeriod_ = ChartPeriodOf(context.request);
  }
}

Status ReportExports::AddCall(const CallRecord& call, std::string_view dialledNumber) {
  // The chart is served before the row test below, so it collects its units even when no CSV is
  // configured.
  if (chart_) AddToChart(chartUnits_, BarOf(chartPeriod_, call.date, StartHourOf(call)), call.zone, call.units);
  if (!callRows_) return {};
  if (!callCsv_) callCsv_.emplace(ExportPath(".csv"), kCallCsvHeader);
  return callCsv_->AddCall(call, dialledNumber, context_.config);
}

Status ReportExports::Finish(const NodeList& nodes) {
  if (callRows_) {
    // A failure ends the exports here, and the chart is then not written either.
    if (Status written = FinishCallCsv(); !written.ok()) return written;
  }
  if (nodeRows_) {
    if (Status written = WriteNodeCsv(nodes); !written.ok()) return written;
  }
  if (!chart_) return {};
  return WriteChart();
}

std::string ReportExports::ExportPath(std::string_view extension) const {
  // The extension is added to the full report name, not swapped for its ending: Maerz.096 becomes
  // Maerz.096.csv.
  return ReportPath(context_.config.reportDirectory, reportName_ + std::string(extension));
}

Status ReportExports::FinishCallCsv() {
  // The single-connection report's file is replaced by the first call of a run, as einzel.ber is.
  if (!callCsv_ && report_ == Report::SingleConnection) return {};
  return TracedWriter(context_.trace, "CsvExport", [&] {
    // Reached without an open file only by a period report that counted no call; it still gets a
    // CSV, without call rows.
    if (!callCsv_) callCsv_.emplace(ExportPath(".csv"), kCallCsvHeader);
    // Commit is evaluated as an argument, so it has finished before Announced looks at its result.
    return Announced(WrittenFile::Csv, ExportPath(".csv"), callCsv_->Commit());
  });
}

Status ReportExports::WriteNodeCsv(const NodeList& nodes) const {
  return TracedWriter(context_.trace, "CsvExport", [&] {
    CsvExportFile csv(ExportPath(".csv"), kNodeCsvHeader);
    // A row that fails returns before Commit, so an incomplete node list is neither committed nor
    // announced.
    for (const NodeEntry& node : nodes.nodes)
      if (Status written = csv.AddNode(node, context_.config); !written.ok()) return written;
    return Announced(WrittenFile::Csv, ExportPath(".csv"), csv.Commit());
  });
}

Status ReportExports::WriteChart() const {
  return TracedWriter(context_.trace, "Grafik", [&] {
    std::string path = ExportPath(".svg");
    return Announced(WrittenFile::Chart, path,
                     ReplaceReportFile(path, CostChartSvg(context_.request, chartPeriod_, chartUnits_, context_.config)));
  });
}

Status ReportExports::Announced(WrittenFile file, std::string_view path, Status written) const {
  if (written.ok()) context_.display.FileWritten(file, path);
  return written;
}
