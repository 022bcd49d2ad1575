// The lines of a time file, read in large blocks straight from the file descriptor.
//
// The mailer may be appending to the file while it is read: every byte is read exactly once, in
// order, until the first read that finds nothing more; a last line without its line end is handed
// out as far as it exists. Lines longer than kMaxLineLength come in pieces of that many bytes
// (counting the line feed), as a 200-byte line buffer would take them. A UTF-8 byte order mark at
// the start of the file, as some editors write one, is no part of its first line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "util/text/byte_match.h"

// The longest line the reader hands over; longer lines arrive in pieces of this size.
inline constexpr size_t kMaxLineLength = 199;

class LineReader {
 public:
  explicit LineReader(int fd);

  enum class Result { End, Error, Stopped };
  // Hands every line, without its line end (LF or CR LF), to handle(line) in order; the view lasts
  // until handle returns. handle returns false to stop the reading (Stopped). Error when the file
  // cannot be read (errno tells why), after the lines read before.
  template <typename Handle>
  Result ForEachLine(Handle handle) {
    return ForEachLine([](std::string_view) { return true; }, handle);
  }
  // The same, but a line shorter than a piece is first shown to wanted(line), its carriage return
  // still at its end; a line that wanted turns away is not handed on. Time files are mostly lines
  // outside the requested period, and they cost no more than this question.
  template <typename Wanted, typename Handle>
  Result ForEachLine(Wanted wanted, Handle handle);

  // The number of the line last handed out (from 1), counted by line feeds, for a warning that
  // names it.
  uint64_t lineNumber() const { return lineNumber_; }
  // The lines read so far: those ended by a line feed, and at the end a last one without.
  uint64_t linesRead() const { return feedsRead_ + (lastLineUnended_ ? 1 : 0); }

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  // The line feeds are looked for 64 bytes at a time, at multiples of 64 from the buffer's start;
  // the last look may reach this far past the data, where Refill leaves no line feed.
  static constexpr size_t kPiece = 64;

  // Hands every line that ends inside the buffer to handle, those that wanted turns away aside, and
  // leaves start_ at the unfinished line after them; false when handle stopped. The wide search is
  // taken where the processor has it.
  template <typename Wanted, typename Handle>
  bool HandOnEndedLines(Wanted wanted, Handle& handle) {
#if defined(ZALVARIS_WIDE_BYTES)
    if (wide_) return HandOnEndedLinesWide(wanted, handle);
#endif
    return HandOnEndedLinesWith<VectorLineFeeds>(wanted, handle);
  }
  // The same with the line feeds found by Search. The loop keeps its place, and wanted (taken by
  // value for that), in locals; a line that is handed on goes through HandOnLine.
  template <typename Search, typename Wanted, typename Handle>
  bool HandOnEndedLinesWith(Wanted wanted, Handle& handle);
#if defined(ZALVARIS_WIDE_BYTES)
  // Compiled for AVX2 with everything it calls but HandOnLine: only so is the wide search inlined
  // into the loop, rather than called for every 64 bytes (7 instructions per line less, measured).
  template <typename Wanted, typename Handle>
  [[gnu::target("avx2"), gnu::flatten]] bool HandOnEndedLinesWide(Wanted wanted, Handle& handle) {
    return HandOnEndedLinesWith<WideLineFeeds>(wanted, handle);
  }
#endif
  // The line from start to the line feed at feed, to handle; kept out of the loop, so that the
  // loop's registers stay its own and the handling is not compiled into the loop of each search.
  template <typename Handle>
  [[gnu::noinline]] bool HandOnLine(size_t start, size_t feed, Handle& handle) {
    return HandOn(start, feed, true, handle);
  }
  // Hands the bytes from start to end on in pieces of kMaxLineLength, and what is left after them
  // as a last piece when the line ends at end (even an empty one, as after a line of exactly
  // kMaxLineLength bytes); false when handle stopped.
  template <typename Handle>
  bool HandOn(size_t start, size_t end, bool lineEnds, Handle& handle);
  // One piece, without a carriage return at its end.
  template <typename Handle>
  bool HandOnPiece(size_t start, size_t length, Handle& handle);

  // Moves the unfinished line to the buffer's start and reads the next block behind it.
  void Refill();
  void ReadBlock();
  void SkipByteOrderMark();

  int fd_;
  const bool wide_ = WideBytesAvailable();
  std::unique_ptr<char[]> buffer_;
  size_t start_ = 0;  // the unfinished line that the next block continues
  size_t end_ = 0;
  bool atFileStart_ = true;
  bool atEnd_ = false;
  bool failed_ = false;
  uint64_t feedsRead_ = 0;
  uint64_t lineNumber_ = 0;
  bool lastLineUnended_ = false;
};

template <typename Handle>
bool LineReader::HandOnPiece(size_t start, size_t length, Handle& handle) {
  const char* text = buffer_.get() + start;
  if (length > 0 && text[length - 1] == '\r') --length;
  return handle(std::string_view(text, length));
}

template <typename Handle>
bool LineReader::HandOn(size_t start, size_t end, bool lineEnds, Handle& handle) {
  for (; end - start >= kMaxLineLength; start += kMaxLineLength)
    if (!HandOnPiece(start, kMaxLineLength, handle)) return false;
  return !lineEnds || HandOnPiece(start, end - start, handle);
}

template <typename Search, typename Wanted, typename Handle>
bool LineReader::HandOnEndedLinesWith(Wanted wanted, Handle& handle) {
  const char* const data = buffer_.get();
  const size_t end = end_;
  size_t line = start_;
  uint64_t feeds = feedsRead_;
  size_t piece = line - line % kPiece;
  uint64_t bits = Search::In64(data + piece) & ~uint64_t{0} << (line % kPiece);
  for (;;) {
    while (bits == 0) {
      piece += kPiece;
      if (piece >= end) {
        feedsRead_ = feeds;
        start_ = line;
        return true;
      }
      bits = Search::In64(data + piece);
    }
    const size_t feed = piece + static_cast<unsigned>(__builtin_ctzll(bits));
    bits &= bits - 1;
    ++feeds;
    if (feed - line < kMaxLineLength && !wanted(std::string_view(data + line, feed - line))) {
      line = feed + 1;
      continue;
    }
    lineNumber_ = feeds;
    if (!HandOnLine(line, feed, handle)) {
      feedsRead_ = feeds;
      return false;
    }
    line = feed + 1;
  }
}

template <typename Wanted, typename Handle>
LineReader::Result LineReader::ForEachLine(Wanted wanted, Handle handle) {
  for (;;) {
    if (!HandOnEndedLines(wanted, handle)) return Result::Stopped;
    // No line feed is left: what fills a whole piece goes on now, the rest waits for more bytes.
    lineNumber_ = feedsRead_ + 1;
    size_t whole = (end_ - start_) / kMaxLineLength * kMaxLineLength;
    if (!HandOn(start_, start_ + whole, false, handle)) return Result::Stopped;
    start_ += whole;
    if (atEnd_) {
      lastLineUnended_ = end_ > start_;
      if (lastLineUnended_ && !HandOn(start_, end_, true, handle)) return Result::Stopped;
      start_ = end_;
      return failed_ ? Result::Error : Result::End;
    }
    Refill();
  }
}
