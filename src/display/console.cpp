#include "display/console.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

namespace {

const char* const kUtf8OfHighByte[128] = {
#include "display/cp437_table.inc"
};

bool g_utf8 = false;
int g_row = 0;

// Our own buffer in front of file descriptor 1: the live fields are repainted after every
// counted call, and a large buffer keeps that to a few system calls per second.
char g_buffer[1 << 16];
size_t g_used = 0;

void WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(1, data, size);
    if (n <= 0) return;  // Console output is not checked: a closed terminal must not end a run.
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void Emit(const char* data, size_t size) {
  if (g_used + size > sizeof g_buffer) {
    ConsoleFlush();
    if (size > sizeof g_buffer) return WriteAll(data, size);
  }
  std::memcpy(g_buffer + g_used, data, size);
  g_used += size;
}

void EmitText(std::string_view text, bool arrows_as_glyphs) {
  for (char c : text)
    if (c == '\n') ++g_row;
  if (!g_utf8) return Emit(text.data(), text.size());
  size_t plain_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    bool arrow = arrows_as_glyphs && (b == 0x19 || b == 0x1A);
    if (b < 0x80 && !arrow) continue;
    Emit(text.data() + plain_start, i - plain_start);
    const char* glyph = arrow ? (b == 0x19 ? "\xe2\x86\x93" : "\xe2\x86\x92") : kUtf8OfHighByte[b - 0x80];
    Emit(glyph, std::strlen(glyph));
    plain_start = i + 1;
  }
  Emit(text.data() + plain_start, text.size() - plain_start);
}

}  // namespace

void ConsoleInit() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  g_utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void ConsoleSetUtf8(bool utf8) { g_utf8 = utf8; }

void ConsoleWrite(std::string_view text) { EmitText(text, false); }

void ConsolePrintf(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return;
  ConsoleWrite(std::string_view(text, static_cast<size_t>(n) < sizeof text ? n : sizeof text - 1));
}

void ConsoleFlush() {
  WriteAll(g_buffer, g_used);
  g_used = 0;
}

void ClearScreen() {
  Emit("\x1b[2J\x1b[H", 7);
  g_row = 0;
}

void CursorTo(int row, int column) {
  char text[32];
  int n = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
  Emit(text, static_cast<size_t>(n));
  g_row = row > 0 ? row - 1 : 0;
}

void WriteCells(std::string_view text, int row, int column, unsigned char attribute) {
  char head[64];
  int n = std::snprintf(head, sizeof head, "\x1b" "7\x1b[%d;%dH\x1b[%sm", row + 1, column + 1,
                        SgrForAttribute(attribute).c_str());
  int saved_row = g_row;
  Emit(head, static_cast<size_t>(n));
  EmitText(text, true);
  Emit("\x1b[0m\x1b" "8", 6);
  g_row = saved_row;
}

int ConsoleImpliedRow() { return g_row; }

std::string Cp437ToUtf8(std::string_view text, bool arrows_as_glyphs) {
  std::string out;
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if (arrows_as_glyphs && b == 0x19) out += "\xe2\x86\x93";
    else if (arrows_as_glyphs && b == 0x1A) out += "\xe2\x86\x92";
    else if (b >= 0x80) out += kUtf8OfHighByte[b - 0x80];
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
  std::string sgr = "0;" + std::to_string(((fg & 0x08) ? 90 : 30) + kAnsiOfPc[fg & 0x07]);
  sgr += ";" + std::to_string(40 + kAnsiOfPc[bg]);
  return sgr;
}
