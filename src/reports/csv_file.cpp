/*
 * Gathers rows in a string and hands it to the file once it reaches kWriteSize; Commit must come
 * last, since it writes the remainder.
 */
#include "reports/csv_file.h"

#include "reports/csv_export.h"

namespace {

// Large enough that writing costs little next to building the rows, small enough to stay in cache.
constexpr size_t kWriteSize = 64 * 1024;

}  // namespace

CsvExportFile::CsvExportFile(const std::string& path, std::string_view header) : file_(path) {
  // A row is added before the size is checked, so the buffer can overshoot kWriteSize by part of a
  // row.
  rows_.reserve(kWriteSize + 1024);
  rows_ = header;
}

Status CsvExportFile::AddCall(const CallRecord& call, std::string_view dialledNumber, const Config& config) {
  AppendCallCsvRow(rows_, call, dialledNumber, config);
  return WriteWhenFull();
}

Status CsvExportFile::AddNode(const NodeEntry& node, const Config& config) {
  AppendNodeCsvRow(rows_, node, config);
  return WriteWhenFull();
}

Status CsvExportFile::Commit() {
  if (Status written = file_.Append(rows_); !written.ok()) return written;
  rows_.clear();
  return file_.Commit();
}

Status CsvExportFile::WriteWhenFull() {
  if (rows_.size() < kWriteSize) return {};
  Status written = file_.Append(rows_);
  // Cleared even after a failed Append, so those rows are not tried again.
  rows_.clear();
  return written;
}
