/*
 * Builds the interim block for one time file and appends it, converted to the report charset, to a
 * file in the report directory.
 */
#include "reports/interim_report.h"

#include "reports/report_file.h"
#include "reports/report_text.h"
#include "reports/reports.h"
#include "util/calendar/calendar.h"

std::string InterimBlock(std::string_view timeFilePath, int32_t calls, int64_t units, int64_t seconds,
                         const Config& config, std::string_view dateText) {
  std::string out = kBoxLine;
  // A string_view need not end in NUL, so its length goes along as the precision.
  AppendFormat(out, "/*  File -> %.*s \r\n", static_cast<int>(timeFilePath.size()), timeFilePath.data());
  out += kBoxLine;
  out += "\r\n";
  // Units decide, not calls: a file with calls but zero units gets the no-costs line.
  out += units != 0 ? FigureLines(calls, units, seconds, config)
                    : "Es sind in diesem File keine Kosten aufgelaufen....\r\n";
  out += "\r\n";
  out += FooterLines(29, dateText);
  return out;
}

Status AppendInterimReport(const ReportContext& context, std::string_view timeFilePath, int32_t calls, int64_t units,
                       int64_t seconds) {
  const Config& config = context.config;
  return TracedWriter(context.trace, "Zwischenbericht", [&] {
    std::string path = ReportPath(config.reportDirectory, "zwischen.ber");
    // The "a" keeps the earlier blocks, and the "b" leaves the CR LF line ends untouched.
    Status written = WriteReportFile(path, "ab+", InReportCharset(config.reportCharset,
                                                                  InterimBlock(timeFilePath, calls, units, seconds,
                                                                               config, LongDateTime())));
    // The display hears of the file only after a successful write.
    if (written.ok()) context.display.FileWritten(WrittenFile::InterimReport, path);
    return written;
  });
}
