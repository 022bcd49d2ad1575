/*
 * Appends one line for each counted call to the single-connection report. AppendSingleConnection
 * runs once per call and opens and closes the file each time; what must last between calls, the
 * clearing of the old file and the path of the last header, lives in the caller's SingleReport.
 * The two text builders work in code page 437, and the conversion comes last, just before writing.
 */
#include "reports/single_report.h"

#include <cstdio>
#include <utility>

#include "calls/time_file_line.h"
#include "reports/report_file.h"
#include "reports/report_text.h"
#include "reports/reports.h"
#include "util/calendar/calendar.h"
#include "util/text/field.h"
#include "util/text/text.h"
#include "vocabulary/money.h"
#include "vocabulary/product_texts.h"

std::string SingleHeaderBlock(std::string_view timeFilePath, std::string_view dateText) {
  std::string out = kBoxLine;
  AppendFormat(out, "/*%17sZalvaris V%s%s\r\n", "", kProgramVersion, kMakerNotice);
  AppendFormat(out, "/*%20s%.*s\r\n", "", static_cast<int>(dateText.size()), dateText.data());
  out += "/*\r\n";
  AppendFormat(out, "/*  File -> %.*s \r\n", static_cast<int>(timeFilePath.size()), timeFilePath.data());
  out += kBoxLine;
  out += "\r\n";
  return out;
}

std::string SingleCallLine(const CallRecord& call, const Config& config) {
  std::string out;
  // %.5s cuts the seconds off the time. 20 is a least width for the node, so a longer name is not
  // cut but shifts the rest.
  AppendFormat(out, "%s %.5s Mailed: %-20s %4d sek. %6s %3d E. = %6.2f %s\r\n", DateText(call.date).c_str(),
               TimeText(call.startSecond).c_str(), ReportTextOf(call.nodeName).c_str(), call.connectSeconds,
               call.failed != 0 ? "Failed" : "Ok", call.units, AmountOf(call.units, config.unitPrice),
               config.currency.c_str());
  return out;
}

Status AppendSingleConnection(const ReportContext& context, SingleReport& report, std::string_view timeFilePath,
                     const CallRecord& call) {
  return TracedWriter(context.trace, "Einzelbericht", [&] {
    std::string path = ReportPath(context.config.reportDirectory, kSingleReportFileName);
    // Deleting must happen once per run: later calls would otherwise wipe the lines already
    // appended.
    if (!report.started) {
      std::remove(path.c_str());  // a missing file is fine
      report.started = true;
      context.display.FileWritten(WrittenFile::SingleConnections, path);
    }
    context.display.ShowReportPath(path);
    // The header block is written again whenever the calls come from another time file.
    std::string bytes;
    // Calls that alternate between two time files get a header at each change.
    if (report.lastHeaderPath.view() != timeFilePath) {
      report.lastHeaderPath = timeFilePath;
      bytes = SingleHeaderBlock(timeFilePath, LongDateTime());
    }
    // Header and call line go out in one write.
    bytes += SingleCallLine(call, context.config);
    return WriteReportFile(path, "ab+", InReportCharset(context.config.reportCharset, std::move(bytes)));
  });
}
