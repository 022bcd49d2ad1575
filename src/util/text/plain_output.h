// Output for a reader that is no terminal (a log, the journal, a cron mail): whole lines of text
// and nothing that acts on a terminal, no escape sequence, no tone, no control byte but the line
// end.
#pragma once

#include <string>
#include <string_view>

// The code page 437 text as a plain line's bytes: on a UTF-8 locale each byte from 0x80 on as its
// glyph, otherwise as it is; every control byte (below 0x20, and 0x7F) but the line break as '?',
// whether the program's own or from outside.
std::string PlainText(std::string_view text, bool utf8);

// Writes lines to a file descriptor (standard output for the progress, standard error for a
// failure or a warning), each as soon as it is complete, so that a journal shows them as they
// come.
class PlainOutput {
 public:
  PlainOutput(int fd, bool utf8) : fd_(fd), utf8_(utf8) {}
  // One line of code page 437 text; the line break is added.
  void Line(std::string_view text) const;
  // Text of several lines, each ended by its line break.
  void Lines(std::string_view text) const;
  bool utf8() const { return utf8_; }

 private:
  int fd_;
  bool utf8_;
};
