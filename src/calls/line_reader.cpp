#include "calls/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "calls/time_file_line.h"

namespace {

constexpr size_t kBlockSize = 64 * 1024;
// The line-end search looks at 16 bytes at a time and may read this far past the data.
constexpr size_t kSearchSlack = 16;

// The offset of the first line feed among the first limit bytes at text, or limit when there is
// none. A time file is mostly short lines: sixteen bytes a compare, and no call per line, make
// the search a small part of a line's cost. It reads up to kSearchSlack bytes past the limit,
// which the buffer has room for; what it finds there does not count.
size_t FindLineFeed(const char* text, size_t limit) {
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  for (size_t i = 0; i < limit; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)));
    if (found != 0) return std::min(limit, i + static_cast<size_t>(__builtin_ctz(found)));
  }
  return limit;
#else
  const void* feed = std::memchr(text, '\n', limit);
  return feed == nullptr ? limit : static_cast<size_t>(static_cast<const char*>(feed) - text);
#endif
}

std::string_view WithoutCarriageReturn(const char* text, size_t length) {
  if (length > 0 && text[length - 1] == '\r') --length;
  return {text, length};
}

}  // namespace

LineReader::LineReader(int fd) : fd_(fd), buffer_(kBlockSize + kMaxLineLength + kSearchSlack) {}

LineReader::Result LineReader::Next(std::string_view& line) {
  for (;;) {
    const char* text = buffer_.data() + start_;
    size_t available = end_ - start_;
    size_t window = std::min(available, kMaxLineLength);
    if (size_t length = FindLineFeed(text, window); length < window) {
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
