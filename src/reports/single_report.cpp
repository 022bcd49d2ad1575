#include "reports/single_report.h"

#include <cstdio>

#include "display/screen.h"
#include "reports/report_file.h"
#include "reports/report_text.h"
#include "reports/reports.h"
#include "run/report_request.h"
#include "run/trace.h"
#include "util/calendar.h"
#include "util/field.h"
#include "util/money.h"
#include "util/version.h"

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
  AppendFormat(out, "%s %.5s Mailed: %-20s %4d sek. %6s %3d E. = %6.2f %s\r\n", call.date.c_str(),
               call.startTime.c_str(), call.nodeName.c_str(), call.connectSeconds, call.failed != 0 ? "Failed" : "Ok",
               call.units, AmountOf(call.units, config.einheitenPreis), config.landesWaehrung.c_str());
  return out;
}

// The file holds the calls of the latest run only: it is deleted before this run's first line.
// The header block is written again whenever the calls come from another time file.
static bool gSingleReportStarted = false;
static Field<99> gLastHeaderPath;

void Einzelbericht(std::string_view timeFilePath, const CallRecord& call) {
  if (gRequest.debug) TraceLog("   Einzelbericht: Start");
  std::string path = ReportPath(gConfig.kostLog, "einzel.ber");
  if (!gSingleReportStarted) {
    std::remove(path.c_str());  // a missing file is fine
    gSingleReportStarted = true;
  }
  ShowReportPath(path);
  std::string bytes;
  if (gLastHeaderPath.view() != timeFilePath) {
    gLastHeaderPath = timeFilePath;
    bytes = SingleHeaderBlock(timeFilePath, LongDateTime());
  }
  bytes += SingleCallLine(call, gConfig);
  WriteReportFile(path, "ab+", bytes);
  if (gRequest.debug) TraceLog("   Einzelbericht: Ende");
}
