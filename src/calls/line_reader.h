// The lines of a time file, read in large blocks straight from the file descriptor.
//
// The mailer may be appending to the file while it is read: every byte is read exactly once, in
// order, until the first read that finds nothing more; a last line without its line end is handed
// out as far as it exists. Lines longer than kMaxLineLength come in pieces of that many bytes
// (counting the line feed), as a 200-byte line buffer would take them. Every line is handed out as
// a PaddedLine: the buffer goes on for kLinePadding bytes at least past the data read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "util/byte_match.h"

// The longest line the reader hands over; longer lines arrive in pieces of this size.
inline constexpr size_t kMaxLineLength = 199;

// How many bytes past the end of a PaddedLine may be read; what they hold does not matter.
inline constexpr size_t kLinePadding = 64;
// A line whose storage goes on for kLinePadding readable bytes past its end, so that the parse
// may load whole pieces of sixteen bytes without asking where the line ends. Whoever makes one
// vouches for that room.
struct PaddedLine {
  std::string_view text;
  operator std::string_view() const { return text; }  // NOLINT: a padded line is a line
};

class LineReader {
 public:
  explicit LineReader(int fd);

  enum class Result { End, Error, Stopped };
  // Hands every line, without its line end (LF or CR LF), to handle in order; the view lasts
  // until handle returns. handle returns false to stop the reading (Stopped). Error when the file
  // cannot be read (errno tells why), after the lines read before.
  template <typename Handle>
  Result ForEachLine(Handle handle) {
    return ForEachLine([](const char*, size_t) { return true; }, handle);
  }
  // The same, but a line shorter than a piece is first shown to wanted(text, length), its
  // carriage return still at its end; a line that wanted turns away is not handed on. Time files
  // are mostly lines outside the requested period, and they cost no more than this question.
  template <typename Wanted, typename Handle>
  Result ForEachLine(Wanted wanted, Handle handle);

  // The number of the line being handed out (from 1), counted by line feeds, for a warning that
  // names it.
  uint64_t lineNumber() const { return lineNumber_; }
  // The lines read so far: those ended by a line feed, and at the end a last one without.
  uint64_t linesRead() const { return lineNumber_ - 1 + (lastLineUnended_ ? 1 : 0); }

 private:
  static constexpr size_t kBlockSize = 64 * 1024;
  // The line ends are looked for 64 bytes at a time, which may read this far past the data.
  static constexpr size_t kChunk = 64;
  // What the buffer holds past the longest data it is filled with: room for both readings past it.
  static constexpr size_t kTail = kChunk > kLinePadding ? kChunk : kLinePadding;

  // Hands the bytes from start to end on in pieces of kMaxLineLength, and what is left after them
  // as a last piece when the line ends at end (even an empty one, as after a line of exactly
  // kMaxLineLength bytes); false when handle stopped.
  template <typename Handle>
  bool HandOn(size_t start, size_t end, bool lineEnds, Handle& handle);
  // One piece, without a carriage return at its end.
  template <typename Handle>
  bool HandOnPiece(size_t start, size_t length, Handle& handle);
  void Refill();

  int fd_;
  std::unique_ptr<char[]> buffer_;
  size_t start_ = 0;  // the unfinished line that the next block continues
  size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  uint64_t lineNumber_ = 1;
  bool lastLineUnended_ = false;
};

template <typename Handle>
bool LineReader::HandOnPiece(size_t start, size_t length, Handle& handle) {
  const char* text = buffer_.get() + start;
  if (length > 0 && text[length - 1] == '\r') --length;
  return handle(PaddedLine{{text, length}});
}

template <typename Handle>
bool LineReader::HandOn(size_t start, size_t end, bool lineEnds, Handle& handle) {
  for (; end - start >= kMaxLineLength; start += kMaxLineLength)
    if (!HandOnPiece(start, kMaxLineLength, handle)) return false;
  return !lineEnds || HandOnPiece(start, end - start, handle);
}

template <typename Wanted, typename Handle>
LineReader::Result LineReader::ForEachLine(Wanted wanted, Handle handle) {
  for (;;) {
    size_t line = start_;
    // Held in locals, as handle cannot move them: the chunk loop need not load them again.
    const char* const buffer = buffer_.get();
    const size_t end = end_;
    // Chunks lie at multiples of kChunk from the buffer's start; the first may begin before the
    // unfinished line, and its bits there do not count. The last may end after the data, where
    // Refill leaves no line feed.
    uint64_t unfinished = ~uint64_t{0} << (line % kChunk);
    for (size_t chunk = line - line % kChunk; chunk < end; chunk += kChunk) {
      // Sixteen bytes a compare: a time file is mostly short lines, and finding their ends without
      // a call per line keeps the search a small part of a line's cost.
      uint64_t feeds = MatchesIn64(buffer + chunk, '\n') & unfinished;
      unfinished = ~uint64_t{0};
      for (; feeds != 0; feeds &= feeds - 1) {
        size_t feed = chunk + static_cast<size_t>(__builtin_ctzll(feeds));
        bool whole = feed - line < kMaxLineLength;
        if ((!whole || wanted(buffer + line, feed - line)) && !HandOn(line, feed, true, handle))
          return Result::Stopped;
        line = feed + 1;
        ++lineNumber_;
      }
    }
    // No line feed is left: what fills a whole piece goes on now, the rest waits for more bytes.
    size_t whole = (end_ - line) / kMaxLineLength * kMaxLineLength;
    if (!HandOn(line, line + whole, false, handle)) return Result::Stopped;
    start_ = line + whole;
    if (atEnd_) {
      lastLineUnended_ = end_ > start_;
      if (end_ > start_ && !HandOn(start_, end_, true, handle)) return Result::Stopped;
      start_ = end_;
      return failed_ ? Result::Error : Result::End;
    }
    Refill();
  }
}
