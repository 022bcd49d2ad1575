/*
 * Derives the period report's file name from the request, builds its text from the request and the
 * run's totals, and replaces the file. The name depends on the request alone, so a repeated
 * request replaces its earlier report. The text is put together in code page 437 and converted
 * just before writing.
 */
#include "reports/period_report.h"

#include "reports/period_text.h"
#include "reports/report_file.h"
#include "reports/report_text.h"
#include "reports/reports.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"

// The cut comes before the replacement, so nodes that agree in their first 8 characters share a
// stem: 2:240/512 and 2:240/513 both give 2_240_51.
std::string NodeFileStem(std::string_view node) {
  std::string stem(node.substr(0, 8));
  for (char& c : stem)
    if (c == ':' || c == '/' || c == '.') c = '_';
  return stem;
}

static int NumberOf(std::string_view text) { return static_cast<int>(DecimalPrefix(text)); }

// Month names longer than 8 letters are cut so that every file stem keeps to 8 characters.
static const char* MonthFileStem(int month) { return month == 9 ? "Septembe" : ReportMonthName(month); }

std::string PeriodReportFileName(const ReportRequest& request) {
  int day = NumberOf(request.day);
  int month = NumberOf(request.month);
  int year = NumberOf(request.year);
  int kind = request.kind;
  std::string name;
  // These range tests rely on the order of the kind constants. A shifted month is named after its
  // starting month only, so it shares its file name with the plain report for that month.
  if ((kind >= MonthReport && kind <= MonthReportMY) || (kind >= ShiftedMonthReport && kind <= ShiftedMonthReportDMY)) {
    AppendFormat(name, "%s.%03d", MonthFileStem(month), year);
  } else if (kind >= YearReport && kind <= YearReportY) {
    AppendFormat(name, "Jahresbe.%03d", year);
  } else if (kind >= NodeMonthReportN && kind <= NodeYearReportNY) {
    // The month is not part of this name: a node's month and year reports for the same year go to
    // the same file.
    AppendFormat(name, "%s.%03d", NodeFileStem(request.node).c_str(), year);
  } else if (kind >= WeekReport && kind <= WeekReportDMY) {
    AppendFormat(name, "W%02d_%02d.%03d", day, month, year);
  } else {  // DayBeforeReport and the DayReport kinds; the writer is not called for the other kinds
    AppendFormat(name, "Tag_%02d%02d.%03d", day, month, year);
  }
  return name;
}

std::string PeriodReportText(const Config& config, const ReportRequest& request, const CallTotals& totals,
                             std::string_view dateText) {
  std::string out = "\r\n ";
  out += ReportTitle(request);
  out += " \r\n\r\n";
  // With "\r\n" passed here, the block's later lines end like its first ones, which carry CR LF
  // regardless.
  out += StatisticsBlock(totals, config, "\r\n");
  out += "\r\n";
  out += FooterLines(21, dateText);
  return out;
}

Status WritePeriodReport(const ReportContext& context, const CallTotals& totals) {
  return TracedWriter(context.trace, "Hauptbericht", [&] {
    std::string path = ReportPath(context.config.reportDirectory, PeriodReportFileName(context.request));
    context.display.ShowReportPath(path);
    Status written = ReplaceReportFile(path, InReportCharset(context.config.reportCharset,
                                                             PeriodReportText(context.config, context.request,
                                                                              totals, LongDateTime())));
    if (written.ok()) context.display.FileWritten(WrittenFile::Report, path);
    return written;
  });
}
