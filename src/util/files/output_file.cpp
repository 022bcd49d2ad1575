/*
 * Wraps a stdio stream whose first failure sticks in failed_. The destructor drops the result of
 * Close, so a caller who needs it must call Close first.
 */
#include "util/files/output_file.h"

OutputFile::OutputFile(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) {}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Write(std::string_view bytes) {
  if (file_ == nullptr || failed_) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

bool OutputFile::Close() {
  if (file_ == nullptr) return false;
  if (std::fflush(file_) != 0) failed_ = true;
  // fclose runs even after a failed flush, because it also releases the stream.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}
