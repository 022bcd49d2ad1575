#include "calls/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The unfinished line kept before a read is shorter than kMaxLineLength, so the data never fills
// more than kBlockSize + kMaxLineLength bytes and kTail bytes always follow it.
LineReader::LineReader(int fd, std::function<void()> beforeRead)
    : fd_(fd), beforeRead_(std::move(beforeRead)), buffer_(new char[kBlockSize + kMaxLineLength + kTail]()) {}

uint64_t LineReader::LineFeedsIn(const char* chunk) {
#if defined(__SSE2__)
  // Sixteen bytes a compare: a time file is mostly short lines, and finding their ends without a
  // call per line keeps the search a small part of a line's cost.
  const __m128i feed = _mm_set1_epi8('\n');
  uint64_t feeds = 0;
  for (int i = 0; i < 4; ++i) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * i));
    feeds |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))} << (16 * i);
  }
  return feeds;
#else
  uint64_t feeds = 0;
  for (size_t i = 0; i < kChunk; ++i) feeds |= uint64_t{chunk[i] == '\n'} << i;
  return feeds;
#endif
}

void LineReader::Refill() {
  size_t available = end_ - start_;
  std::memmove(buffer_.get(), buffer_.get() + start_, available);
  start_ = 0;
  end_ = available;
  if (beforeRead_) beforeRead_();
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
