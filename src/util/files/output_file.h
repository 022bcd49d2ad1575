// A file that the program writes, with every write and the close checked: output that cannot be
// written must end the run with its fatal error, never be lost silently.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class OutputFile {
 public:
  // mode as for fopen ("wb+", "ab+", ...); ok() tells whether the file is open.
  OutputFile(const std::string& path, const char* mode);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool ok() const { return file_ != nullptr && !failed_; }
  // Appends bytes; false (and stays false) when anything could not be written.
  bool Write(std::string_view bytes);
  // Flushes and closes; false when any write or the close failed.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};
