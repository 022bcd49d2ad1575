#include "display/console.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

#include "util/text/cp437.h"
#include "platform/terminal.h"
#include "util/text/text.h"

namespace {


// What goes out in place of a byte, or nothing when it goes out as it is. The one place where the
// console decides how a byte reaches the terminal: on a UTF-8 terminal as its code page 437 glyph
// (printable ASCII stands for itself), elsewhere as it is, but for a control byte from outside.
std::string_view ReplacementOf(unsigned char b, bool utf8, ControlBytes controls) {
  bool control = IsControlByte(b);
  if (controls == ControlBytes::Act && control) return {};
  if (utf8) return b >= 0x80 || control ? Cp437Glyph(b) : std::string_view{};
  return controls == ControlBytes::Shown && control ? "?" : std::string_view{};
}

int CountLineBreaks(std::string_view text) {
  int count = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr) {
    ++count;
    ++p;
  }
  return count;
}

}  // namespace

bool LocaleIsUtf8() {
  // A locale that is named but not installed (LANG=de_DE.UTF-8 on a machine with C.UTF-8 alone)
  // leaves the C locale in place; its name still says what the terminal shows.
  if (std::setlocale(LC_CTYPE, "") == nullptr) return LocaleNameIsUtf8(LocaleNameOfEnvironment());
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

std::string_view LocaleNameOfEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool LocaleNameIsUtf8(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  return EqualsUpper(codeset, "UTF-8") || EqualsUpper(codeset, "UTF8");
}

Console::Console(int fd, bool utf8, bool colour)
    : fd_(fd), utf8_(utf8), colour_(colour), buffer_(new char[kBufferSize]) {}

Console::Console(std::string* capture, bool utf8, bool colour)
    : capture_(capture), utf8_(utf8), colour_(colour), buffer_(new char[kBufferSize]) {}

Console::~Console() { Flush(); }

void Console::HandOn(const char* data, size_t size) {
  if (capture_ != nullptr) return static_cast<void>(capture_->append(data, size));
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n <= 0) return;  // Console output is not checked: a closed terminal must not end a run.
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void Console::Emit(const char* data, size_t size) {
  if (used_ + size > kBufferSize) {
    Flush();
    if (size > kBufferSize) return HandOn(data, size);
  }
  std::copy_n(data, size, buffer_.get() + used_);  // data may be null for nothing to write
  used_ += size;
}

bool Console::ReadyForMore() const { return capture_ != nullptr || CanWriteWithoutWaiting(fd_); }

void Console::EmitText(std::string_view text, ControlBytes controls) {
  if (controls == ControlBytes::Act) row_ += CountLineBreaks(text);
  size_t done = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view replacement = ReplacementOf(static_cast<unsigned char>(text[i]), utf8_, controls);
    if (replacement.empty()) continue;
    Emit(text.data() + done, i - done);
    Emit(replacement.data(), replacement.size());
    done = i + 1;
  }
  Emit(text.data() + done, text.size() - done);
}

void Console::Write(std::string_view text) { EmitText(text, ControlBytes::Act); }

void Console::WriteInput(std::string_view text) { EmitText(text, ControlBytes::Shown); }

void Console::Flush() {
  HandOn(buffer_.get(), used_);
  used_ = 0;
}

void Console::ClearScreen() {
  Emit("\x1b[2J\x1b[H", 7);
  row_ = 0;
}

void Console::CursorTo(int row, int column) { MoveCursor(MoveTo(row, column)); }

void Console::MoveCursor(const CursorMove& move) {
  Emit(move.bytes, move.size);
  row_ = move.row > 0 ? move.row - 1 : 0;
}

void Console::WriteCells(std::string_view text, int row, int column, unsigned char attribute) {
  std::string head = "\x1b" "7";
  head += MoveTo(row + 1, column + 1).view();
  if (colour_) head += "\x1b[" + SgrForAttribute(attribute) + "m";
  Emit(head.data(), head.size());
  EmitText(text, ControlBytes::Glyphs);
  if (colour_) Emit("\x1b[0m", 4);
  Emit("\x1b" "8", 2);
}

std::string Cp437ToUtf8(std::string_view text, bool glyphs_for_controls) {
  std::string out;
  for (char c : text) {
    ControlBytes controls = glyphs_for_controls ? ControlBytes::Glyphs : ControlBytes::Act;
    std::string_view glyph = ReplacementOf(static_cast<unsigned char>(c), true, controls);
    if (!glyph.empty()) out += glyph;
    else out += c;
  }
  return out;
}

std::string SgrForAttribute(unsigned char attribute) {
  // The PC palette orders the colours blue-green-red, ANSI orders them red-green-blue.
  static const int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fg = attribute & 0x0F;
  int bg = (attribute >> 4) & 0x07;
  // Bright foregrounds (8 to 15) use the bright colour codes 90 to 97, not bold.
  std::string sgr = "0;";
  sgr += std::to_string(((fg & 0x08) ? 90 : 30) + kAnsiOfPc[fg & 0x07]);
  sgr += ';';
  sgr += std::to_string(40 + kAnsiOfPc[bg]);
  return sgr;
}
