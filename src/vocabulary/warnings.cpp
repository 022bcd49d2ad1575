/*
 * Counts each warning, then writes it at once, keeps it, or past the limit only adds it to the
 * number that WriteCollected reports.
 */
#include "vocabulary/warnings.h"

#include "util/text/text.h"

namespace {

constexpr size_t kLongestQuote = 60;

}  // namespace

Warnings::Warnings(bool immediate, bool utf8, int fd) : immediate_(immediate), output_(fd, utf8) {}

void Warnings::Warn(std::string_view where, std::string_view what, std::string_view label) {
  ++count_;
  // Kept lines use up the limit too, so it also bounds kept_.
  if (shown_ == kMostShown) {
    ++hidden_;
    return;
  }
  ++shown_;
  std::string line = WithoutControlBytes(where) + ": " + std::string(label) + ": " + WithoutControlBytes(what) + "\n";
  if (immediate_) {
    output_.Lines(line);
  } else {
    kept_.push_back(std::move(line));
  }
}

void Warnings::WriteCollected() {
  for (const std::string& line : kept_) output_.Lines(line);
  kept_.clear();
  if (hidden_ > 0) output_.Line("zalvaris: " + std::to_string(hidden_) + " weitere Warnungen nicht gezeigt");
  // shown_ is not reset: past the limit, later warnings are still only counted, and a further call
  // reports just those.
  hidden_ = 0;
  immediate_ = true;
}

std::string WithoutControlBytes(std::string_view text) {
  std::string out(text);
  ControlBytesToQuestionMarks(out.data(), out.size());
  return out;
}

std::string FileLine(std::string_view file, long long line) { return std::string(file) + ":" + std::to_string(line); }

std::string QuotedInput(std::string_view text) {
  // A text of 60 bytes stays whole; one of 61 becomes 60 bytes plus the dots, 63 in all.
  if (text.size() <= kLongestQuote) return WithoutControlBytes(text);
  return WithoutControlBytes(text.substr(0, kLongestQuote)) + "...";
}
