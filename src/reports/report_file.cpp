#include "reports/report_file.h"

#include "util/file_replacement.h"
#include "util/output_file.h"

std::string ReportPath(std::string_view kostLog, std::string_view name) {
  if (kostLog.empty()) return std::string(name);
  std::string path(kostLog);
  path += '/';
  path += name;
  return path;
}

Status WriteReportFile(const std::string& path, const char* mode, std::string_view bytes) {
  OutputFile file(path, mode);
  if (!file.ok() || !file.Write(bytes) || !file.Close()) return NumberedFatal(2);
  return {};
}

Status ReplaceReportFile(const std::string& path, std::string_view bytes) {
  if (!ReplaceFile(path, bytes)) return NumberedFatal(2);
  return {};
}
