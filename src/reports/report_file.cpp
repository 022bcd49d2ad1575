#include "reports/report_file.h"

#include <cerrno>

#include "util/text/cp437.h"
#include "util/files/output_file.h"

std::string ReportPath(std::string_view reportDirectory, std::string_view name) {
  if (reportDirectory.empty()) return std::string(name);
  std::string path(reportDirectory);
  path += '/';
  path += name;
  return path;
}

std::string InReportCharset(ReportCharset charset, std::string cp437) {
  if (charset == ReportCharset::Cp437) return cp437;
  return Cp437ReportToUtf8(cp437);
}

// Fatal error 2 for the report at path, with the errno of the call that failed (the writers
// give up right after it), or else the one given.
static Fatal ReportFatal(const std::string& path, int otherwise = 0) {
  return PathFatal(2, path, errno != 0 ? errno : otherwise);
}

Status WriteReportFile(const std::string& path, const char* mode, std::string_view bytes) {
  errno = 0;
  OutputFile file(path, mode);
  if (!file.ok() || !file.Write(bytes) || !file.Close()) return ReportFatal(path);
  return {};
}

Status ReplacedReportFile::Append(std::string_view bytes) {
  // A file that could not be opened fails at once, without a call that sets errno.
  errno = 0;
  if (!file_.Append(bytes)) return ReportFatal(path_, openError_);
  return {};
}

Status ReplacedReportFile::Commit() {
  errno = 0;
  if (!file_.Commit()) return ReportFatal(path_);
  return {};
}

Status ReplaceReportFile(const std::string& path, std::string_view bytes) {
  ReplacedReportFile file(path);
  if (Status written = file.Append(bytes); !written.ok()) return written;
  return file.Commit();
}
