// The lines of a time file, read in large blocks straight from the file descriptor.
//
// The mailer may be appending to the file while it is read: every byte is read exactly once, in
// order, until the first read that finds nothing more; a last line without its line end is handed
// out as far as it exists. Lines longer than kMaxLineLength come in pieces of that many bytes
// (counting the line feed), as a 200-byte line buffer would take them.
#pragma once

#include <string_view>
#include <vector>

class LineReader {
 public:
  explicit LineReader(int fd);

  enum class Result { Line, End, Error };
  // The next line without its line end (LF or CR LF); the view lasts until the next call.
  // Error when the file cannot be read (errno tells why).
  Result Next(std::string_view& line);

 private:
  void Refill();

  int fd_;
  std::vector<char> buffer_;
  size_t start_ = 0;
  size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};
