// The console: one buffered output for every text of the program, the escape sequences that place
// the cursor, the cell writer that draws the status screen's frame in colour, and the code page 437
// to UTF-8 conversion on the way to a UTF-8 terminal.
//
// Every text handed in here is code page 437 bytes; widths and positions are counted in those
// bytes. The conversion is the very last step, when the console was made for UTF-8; otherwise the
// bytes go out unchanged. Text from outside the program (time-file fields, paths, the node word
// of the command line) has a way in of its own, on which no byte acts on the terminal. The run
// owns the one console of the program; tests make their own that collects its bytes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>


// The bytes of ESC [ row ; column H. Built at compile time for the fixed places of the screen, so
// that texts can carry their own cursor moves (the implied row does not follow those) or be
// handed to Console::MoveCursor.
struct CursorMove {
  char bytes[32] = {};
  size_t size = 0;
  int row = 0;
  constexpr void AppendDecimal(int value) {
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (value < 0) bytes[size++] = '-';
    char digits[10] = {};
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) bytes[size++] = digits[--count];
  }
  std::string_view view() const { return {bytes, size}; }
};
constexpr CursorMove MoveTo(int row, int column) {
  CursorMove move;
  move.row = row;
  move.bytes[move.size++] = '\x1b';
  move.bytes[move.size++] = '[';
  move.AppendDecimal(row);
  move.bytes[move.size++] = ';';
  move.AppendDecimal(column);
  move.bytes[move.size++] = 'H';
  return move;
}

// What the control bytes of a text (below 0x20, and 0x7F) are to the terminal.
enum class ControlBytes {
  Act,     // the program's own text: its line breaks and escape sequences do their work
  Glyphs,  // the cell writes: glyphs on a UTF-8 terminal, else passed on as the cells always were
  Shown,   // text from outside: glyphs on a UTF-8 terminal, else '?'
};

// True when the locale of the environment (LC_CTYPE) has the character set UTF-8, also when it is
// not installed but its name says UTF-8.
bool LocaleIsUtf8();
// The locale the environment names for the character set: LC_ALL, else LC_CTYPE, else LANG, the
// first that is set and not empty; empty for none.
std::string_view LocaleNameOfEnvironment();
// Whether a locale name ("de_DE.UTF-8", "en_US.utf8@euro") names the character set UTF-8.
bool LocaleNameIsUtf8(std::string_view name);

class Console {
 public:
  static constexpr size_t kBufferSize = 1 << 16;

  // A console on file descriptor fd; without colour, the cell writes leave out their colour
  // attributes (NO_COLOR).
  Console(int fd, bool utf8, bool colour = true);
  // A console that collects what it hands on in *capture (tests).
  Console(std::string* capture, bool utf8, bool colour = true);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes the program's own text (code page 437) through the buffer: its line breaks and escape
  // sequences do their work.
  void Write(std::string_view text);
  // Writes text from outside the program, which must never act on the terminal: each control byte
  // (below 0x20, and 0x7F) is shown as its code page 437 glyph on a UTF-8 terminal, as the PC's
  // console showed it, and as '?' on any other; one character either way, so widths stay.
  void WriteInput(std::string_view text);

  // Whether the terminal has taken what was handed to it so far and has room for more, so that a
  // paint that may wait for it does not hold the run up. Always true for a console that collects.
  bool ReadyForMore() const;
  // Hands everything buffered on.
  void Flush();

  // ESC [ 2 J followed by ESC [ H: clear, then put the cursor in the top left corner.
  void ClearScreen();
  // ESC [ row ; column H, rows and columns counted from 1 (column 0 acts as 1).
  void CursorTo(int row, int column);
  // CursorTo with a move built beforehand.
  void MoveCursor(const CursorMove& move);

  // Stands in for the video service's cell writes: writes text into the screen cells from (row,
  // column), both counted from 0, all in one colour attribute (PC palette: low nibble foreground,
  // high nibble background; left out on a console without colour), and leaves the cursor where it
  // was. Bytes show as their code page
  // 437 glyphs, those of the control range too (the screen's arrows 0x19 and 0x1A); without UTF-8
  // every byte goes out as it is.
  void WriteCells(std::string_view text, int row, int column, unsigned char attribute);

  // The cursor row, counted from 0, that the program's own output implies (after the last
  // CursorTo or ClearScreen and the line breaks written since).
  int ImpliedRow() const { return row_; }
  // Whether the console converts to UTF-8.
  bool utf8() const { return utf8_; }

 private:
  void Emit(const char* data, size_t size);
  void EmitText(std::string_view text, ControlBytes controls);
  void HandOn(const char* data, size_t size);

  int fd_ = -1;
  std::string* capture_ = nullptr;
  bool utf8_ = false;
  bool colour_ = true;
  int row_ = 0;
  // Painted after every counted call (ZALVARIS_SCREEN=every), the live fields make megabytes: a
  // large buffer keeps that to a few system calls per second.
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

// Pure conversions, exposed for tests.
// UTF-8 for code page 437 text; glyphs_for_controls turns the control bytes (0x19 and 0x1A, the
// screen's arrows, among them) into their glyphs as the cell writes show them, else they pass
// unchanged.
std::string Cp437ToUtf8(std::string_view text, bool glyphs_for_controls);
// The SGR parameters ("0;36;40", "0;91;40", ...) for a PC attribute byte.
std::string SgrForAttribute(unsigned char attribute);
