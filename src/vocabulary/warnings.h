// Problems a run survives: a mistyped key, a number that is no number, a call longer than a day.
// Each becomes one line on standard error, "<where>: Warnung: <what>", where <where> is a file and
// line ("Zalvaris.cfg:12", "xenia/line1.tim:5"). A warning never changes an exit code nor a byte of
// a report: it only says what the run could not take as it was meant.
//
// The run owns the one collector and hands it to the steps that may warn. Immediate delivery
// writes each line as it occurs (nobody watches a screen then); collected delivery keeps the lines
// until WriteCollected, which the run calls after its closing line, so that below the status
// screen they are the last thing the sysop sees.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/text/plain_output.h"

class Warnings {
 public:
  // Lines after this many are counted, not shown: a time file full of damaged lines must not
  // flood the terminal or the journal.
  static constexpr size_t kMostShown = 100;

  // immediate: each line at once to fd; else kept for WriteCollected. utf8: the texts (code page
  // 437) are written in UTF-8, as a terminal in a UTF-8 locale shows them.
  Warnings(bool immediate, bool utf8, int fd);

  // One warning. where and what are code page 437 texts; a control byte in them (they may quote
  // the input) is shown as '?'. label names the kind of problem ("Fehler" for one that a run
  // would not survive, where a check lists those too).
  void Warn(std::string_view where, std::string_view what, std::string_view label = "Warnung");

  // The kept lines, then how many were not shown; warnings after it are written at once. The run
  // calls it last, in every delivery, for the count of the lines not shown.
  void WriteCollected();

  // The warnings given so far, shown or not.
  size_t count() const { return count_; }

 private:
  bool immediate_;
  PlainOutput output_;
  size_t count_ = 0;
  size_t shown_ = 0;
  size_t hidden_ = 0;  // given but not shown, and not yet counted in a line
  std::vector<std::string> kept_;
};

// "<file>:<line>" for a warning's where.
std::string FileLine(std::string_view file, long long line);

// A copy of text with its control bytes as '?': text from input, made safe for a terminal.
std::string WithoutControlBytes(std::string_view text);

// The text of input as a warning shows it: control bytes as '?', cut to at most 60 bytes (with
// "..." behind it) so that a garbled line stays one readable line.
std::string QuotedInput(std::string_view text);
