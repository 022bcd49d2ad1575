#include "reports/report_file.h"

#include "util/cp437.h"
#include "util/output_file.h"

std::string ReportPath(std::string_view kostLog, std::string_view name) {
  if (kostLog.empty()) return std::string(name);
  std::string path(kostLog);
  path += '/';
  path += name;
  return path;
}

std::string InReportCharset(ReportCharset charset, std::string cp437) {
  if (charset == ReportCharset::Cp437) return cp437;
  return Cp437ReportToUtf8(cp437);
}

Status WriteReportFile(const std::string& path, const char* mode, std::string_view bytes) {
  OutputFile file(path, mode);
  if (!file.ok() || !file.Write(bytes) || !file.Close()) return NumberedFatal(2);
  return {};
}

Status ReplacedReportFile::Append(std::string_view bytes) {
  if (!file_.Append(bytes)) return NumberedFatal(2);
  return {};
}

Status ReplacedReportFile::Commit() {
  if (!file_.Commit()) return NumberedFatal(2);
  return {};
}

Status ReplaceReportFile(const std::string& path, std::string_view bytes) {
  ReplacedReportFile file(path);
  if (Status written = file.Append(bytes); !written.ok()) return written;
  return file.Commit();
}
