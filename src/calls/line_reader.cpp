#include "calls/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// The unfinished line kept before a read is shorter than kMaxLineLength, so the data never fills
// more than kBlockSize + kMaxLineLength bytes and kTail bytes always follow it.
LineReader::LineReader(int fd) : fd_(fd), buffer_(new char[kBlockSize + kMaxLineLength + kTail]()) {}

void LineReader::Refill() {
  size_t available = end_ - start_;
  std::memmove(buffer_.get(), buffer_.get() + start_, available);
  start_ = 0;
  end_ = available;
  for (;;) {
    ssize_t got = read(fd_, buffer_.get() + end_, kBlockSize);
    if (got > 0) {
      end_ += static_cast<size_t>(got);
      break;
    }
    if (got == 0) {
      atEnd_ = true;
      break;
    }
    if (errno != EINTR) {
      failed_ = atEnd_ = true;
      break;
    }
  }
  // The line-feed search reads whole chunks, the last reaching past the data: bytes of earlier
  // blocks there must not be taken for line ends.
  std::memset(buffer_.get() + end_, 0, kChunk);
}
