#include "vocabulary/warnings.h"

#include <unistd.h>

#include <cerrno>

#include "util/cp437.h"
#include "util/text.h"

namespace {

constexpr size_t kLongestQuote = 60;

}  // namespace

Warnings::Warnings(bool immediate, bool utf8, int fd) : immediate_(immediate), utf8_(utf8), fd_(fd) {}

void Warnings::Warn(std::string_view where, std::string_view what, std::string_view label) {
  ++count_;
  if (shown_ == kMostShown) {
    ++hidden_;
    return;
  }
  ++shown_;
  std::string line = WithoutControlBytes(where) + ": " + std::string(label) + ": " + WithoutControlBytes(what) + "\n";
  if (immediate_) {
    Write(line);
  } else {
    kept_.push_back(std::move(line));
  }
}

void Warnings::WriteCollected() {
  for (const std::string& line : kept_) Write(line);
  kept_.clear();
  if (hidden_ > 0) Write("zalvaris: " + std::to_string(hidden_) + " weitere Warnungen nicht gezeigt\n");
  hidden_ = 0;
  immediate_ = true;
}

void Warnings::Write(const std::string& line) const {
  std::string bytes;
  if (utf8_) {
    AppendCp437AsUtf8(bytes, line);
  } else {
    bytes = line;
  }
  // Standard error is the sysop's, not a report: a line that cannot be written is lost, and the
  // run goes on as it would have without it.
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string WithoutControlBytes(std::string_view text) {
  std::string out(text);
  ControlBytesToQuestionMarks(out.data(), out.size());
  return out;
}

std::string FileLine(std::string_view file, long long line) { return std::string(file) + ":" + std::to_string(line); }

std::string QuotedInput(std::string_view text) {
  if (text.size() <= kLongestQuote) return WithoutControlBytes(text);
  return WithoutControlBytes(text.substr(0, kLongestQuote)) + "...";
}
