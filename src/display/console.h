// The console: one buffered standard output for every text of the program, the escape sequences
// that place the cursor, the cell writer that draws the status screen's frame in colour, and the
// code page 437 to UTF-8 conversion on the way to a UTF-8 terminal.
//
// Every text handed in here is code page 437 bytes; widths and positions are counted in those
// bytes. The conversion is the very last step, when the locale's character set is UTF-8;
// otherwise the bytes go out unchanged.
#pragma once

#include <string>
#include <string_view>

// Decides once, from the locale, whether console text is converted to UTF-8.
void ConsoleInit();
// Forces the conversion on or off (tests).
void ConsoleSetUtf8(bool utf8);
// Sends what the console hands on into *sink instead of standard output; nullptr restores
// standard output (tests).
void ConsoleCaptureTo(std::string* sink);

// Writes text (code page 437) to standard output through the console's buffer.
void ConsoleWrite(std::string_view text);
// printf-style text into the console; the result is code page 437 like every other text.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Hands everything buffered to standard output.
void ConsoleFlush();

// ESC [ 2 J followed by ESC [ H: clear, then put the cursor in the top left corner.
void ClearScreen();
// ESC [ row ; column H, rows and columns counted from 1 (column 0 acts as 1).
void CursorTo(int row, int column);

// The bytes of ESC [ row ; column H. Built at compile time for the fixed places of the screen, so
// that texts can carry their own cursor moves (the implied row does not follow those) or be
// handed to MoveCursor.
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
// CursorTo with a move built beforehand.
void MoveCursor(const CursorMove& move);

// Stands in for the video service's cell writes: writes text into the screen cells from (row,
// column), both counted from 0, all in one colour attribute (PC palette: low nibble foreground,
// high nibble background), and leaves the cursor where it was. Bytes show as their code page 437
// glyphs; of the control range the screen uses the arrows 0x19 and 0x1A, shown as arrows too.
void WriteCells(std::string_view text, int row, int column, unsigned char attribute);

// The cursor row, counted from 0, that the program's own output implies (after the last CursorTo
// or ClearScreen and the line breaks written since).
int ConsoleImpliedRow();

// Pure conversions, exposed for tests.
// UTF-8 for code page 437 text; glyphs_for_controls turns the arrows 0x19 and 0x1A into their
// glyphs as the cell writes show them, else control bytes pass unchanged.
std::string Cp437ToUtf8(std::string_view text, bool glyphs_for_controls);
// The SGR parameters ("0;36;40", "0;91;40", ...) for a PC attribute byte.
std::string SgrForAttribute(unsigned char attribute);
