#include "calls/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "calls/time_file_line.h"

namespace {

constexpr size_t kBlockSize = 64 * 1024;

std::string_view WithoutCarriageReturn(const char* text, size_t length) {
  if (length > 0 && text[length - 1] == '\r') --length;
  return {text, length};
}

}  // namespace

LineReader::LineReader(int fd) : fd_(fd), buffer_(kBlockSize + kMaxLineLength) {}

LineReader::Result LineReader::Next(std::string_view& line) {
  for (;;) {
    const char* text = buffer_.data() + start_;
    size_t available = end_ - start_;
    size_t window = std::min(available, kMaxLineLength);
    if (const void* feed = std::memchr(text, '\n', window)) {
      size_t length = static_cast<size_t>(static_cast<const char*>(feed) - text);
      start_ += length + 1;
      line = WithoutCarriageReturn(text, length);
      return Result::Line;
    }
    if (available >= kMaxLineLength || (atEnd_ && available > 0)) {
      start_ += window;
      line = WithoutCarriageReturn(text, window);
      return Result::Line;
    }
    if (failed_) return Result::Error;
    if (atEnd_) return Result::End;
    Refill();
  }
}

void LineReader::Refill() {
  size_t available = end_ - start_;
  std::memmove(buffer_.data(), buffer_.data() + start_, available);
  start_ = 0;
  end_ = available;
  for (;;) {
    ssize_t got = read(fd_, buffer_.data() + end_, kBlockSize);
    if (got > 0) {
      end_ += static_cast<size_t>(got);
      return;
    }
    if (got == 0) {
      atEnd_ = true;
      return;
    }
    if (errno != EINTR) {
      failed_ = atEnd_ = true;
      return;
    }
  }
}
