#include "calls/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// The unfinished line kept before a read is shorter than kMaxLineLength, so the data never fills
// more than kBlockSize + kMaxLineLength bytes, and kPiece bytes always follow it.
LineReader::LineReader(int fd) : fd_(fd), buffer_(new char[kBlockSize + kMaxLineLength + kPiece]()) {}

void LineReader::Refill() {
  size_t available = end_ - start_;
  std::memmove(buffer_.get(), buffer_.get() + start_, available);
  start_ = 0;
  end_ = available;
  ReadBlock();
  if (atFileStart_) SkipByteOrderMark();
  // The line-feed search reads whole pieces, the last reaching past the data: bytes of earlier
  // blocks there must not be taken for line ends.
  std::memset(buffer_.get() + end_, 0, kPiece);
}

void LineReader::ReadBlock() {
  for (;;) {
    ssize_t got = read(fd_, buffer_.get() + end_, kBlockSize);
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

void LineReader::SkipByteOrderMark() {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  // A mark that the mailer's first write has not yet finished waits for its rest.
  while (!atEnd_ && end_ < kMark.size() && kMark.starts_with(std::string_view(buffer_.get(), end_))) ReadBlock();
  atFileStart_ = false;
  if (std::string_view(buffer_.get(), end_).starts_with(kMark)) start_ = kMark.size();
}
