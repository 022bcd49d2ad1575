/*
 * Turns code page 437 text into plain bytes and writes them to a file descriptor. Line adds the
 * line break and passes on to Lines, which converts the whole text before writing.
 */
#include "util/text/plain_output.h"

#include <unistd.h>

#include <cerrno>

#include "util/text/cp437.h"
#include "util/text/text.h"

std::string PlainText(std::string_view text, bool utf8) {
  std::string plain;
  plain.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c != '\n' && IsControlByte(byte)) plain += '?';
    else if (utf8 && byte >= 0x80) plain += Cp437Glyph(byte);
    else plain += c;
  }
  return plain;
}

void PlainOutput::Line(std::string_view text) const { Lines(std::string(text) + '\n'); }

void PlainOutput::Lines(std::string_view text) const {
  std::string bytes = PlainText(text, utf8_);
  const char* data = bytes.data();
  size_t size = bytes.size();
  // write may take only part of the bytes, so the loop goes on behind those taken.
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // Like the screen, these lines are not checked: a closed log must not end a run.
    data += n;
    size -= static_cast<size_t>(n);
  }
}
