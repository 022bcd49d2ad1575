// The edge where report texts become files in the report directory.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

#include "config/config.h"
#include "util/files/file_replacement.h"
#include "vocabulary/fatal.h"
#include "vocabulary/trace.h"

// reportDirectory + "/" + name; an empty reportDirectory means the current directory, so the name stands alone.
std::string ReportPath(std::string_view reportDirectory, std::string_view name);

// A report's code page 437 bytes in the character set that the configuration asks for: as they
// are, or in UTF-8 with LF line ends. Every text is built in code page 437, so its columns are
// counted before this last step.
std::string InReportCharset(ReportCharset charset, std::string cp437);

// Opens path with mode ("ab+" for the reports a run appends to), writes bytes and closes it. Any
// failure to open, write or close is fatal error 2: a report is never lost silently.
Status WriteReportFile(const std::string& path, const char* mode, std::string_view bytes);

// A file that a run writes anew in the place of the old one: the period and all-nodes reports
// and the exports beside them. The bytes come in chunks, so that a file of millions of rows is
// never held whole, and take the old file's place in one step at Commit (FileReplacement): a run
// stopped on the way leaves the earlier file or the complete new one, never a mix or an empty
// file. Any failure is fatal error 2, as for every report.
class ReplacedReportFile {
 public:
  explicit ReplacedReportFile(const std::string& path) : path_(path), file_(path), openError_(errno) {}
  Status Append(std::string_view bytes);
  Status Commit();

 private:
  std::string path_;
  FileReplacement file_;
  // errno after the file was opened: why, when it could not be, for the first Append to tell.
  int openError_;
};

// The whole bytes of a replaced file at once.
Status ReplaceReportFile(const std::string& path, std::string_view bytes);

// Runs a writer's work between its trace lines "   <writer>: Start" and "   <writer>: Ende".
template <typename Work>
Status TracedWriter(const Trace& trace, std::string_view writer, Work work) {
  if (trace.on()) {
    if (Status traced = trace.Log("   " + std::string(writer) + ": Start"); !traced.ok()) return traced;
  }
  if (Status done = work(); !done.ok()) return done;
  if (!trace.on()) return {};
  return trace.Log("   " + std::string(writer) + ": Ende");
}
