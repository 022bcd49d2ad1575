#include "display/console.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// A console that collects what it hands on, with the UTF-8 conversion on or off.
struct ConsoleOutput {
  explicit ConsoleOutput(bool utf8) : console(&collected, utf8) {}
  const std::string& bytes() {
    console.Flush();
    return collected;
  }

  std::string collected;
  Console console;
};

TEST(SgrForAttribute, MapsEveryScreenColourFromThePcPalette) {
  struct Case {
    unsigned char attribute;
    const char* sgr;
  };
  const Case kCases[] = {
      {0x03, "0;36;40"},  // cyan frame
      {0x06, "0;33;40"},  // brown labels (ANSI yellow is the PC's brown)
      {0x07, "0;37;40"},  // light grey zone heading
      {0x08, "0;90;40"},  // dark grey zone lines
      {0x0A, "0;92;40"},  // light green totals heading
      {0x0B, "0;96;40"},  // light cyan title
      {0x0C, "0;91;40"},  // light red totals labels
      {0x0E, "0;93;40"},  // yellow current-call heading
      {0x1F, "0;97;44"},  // white on blue: the background nibble in the same order
      {0x41, "0;34;41"},  // blue on red
  };
  for (const Case& c : kCases) EXPECT_EQ(SgrForAttribute(c.attribute), c.sgr) << int(c.attribute);
}

TEST(Cp437ToUtf8, ConvertsEveryGlyphOfTheScreen) {
  struct Case {
    const char* cp437;
    const char* utf8;
  };
  const Case kCases[] = {
      {"\xB3", "\xe2\x94\x82"},  // │
      {"\xCD", "\xe2\x95\x90"},  // ═
      {"\xD5", "\xe2\x95\x92"},  // ╒
      {"\xB8", "\xe2\x95\x95"},  // ╕
      {"\xD4", "\xe2\x95\x98"},  // ╘
      {"\xBE", "\xe2\x95\x9b"},  // ╛
      {"\xD1", "\xe2\x95\xa4"},  // ╤
      {"\xCF", "\xe2\x95\xa7"},  // ╧
      {"\xC6", "\xe2\x95\x9e"},  // ╞
      {"\xB5", "\xe2\x95\xa1"},  // ╡
      {"\x19", "\xe2\x86\x93"},  // ↓
      {"\x1A", "\xe2\x86\x92"},  // →
      {"f\x81r", "f\xc3\xbcr"},  // ü of the closing line
      {"\xFE \xFA \xE1 \x94 \x84 \x8E \x99 \x9A \xAF \xED",
       "\xe2\x96\xa0 \xc2\xb7 \xc3\x9f \xc3\xb6 \xc3\xa4 \xc3\x84 \xc3\x96 \xc3\x9c \xc2\xbb \xcf\x86"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Cp437ToUtf8(c.cp437, true), c.utf8) << c.cp437;
  // Outside the cell writes, the control bytes stay what they are.
  EXPECT_EQ(Cp437ToUtf8("\x19\x1A\n", false), "\x19\x1A\n");
}

// Every byte below 0x20, then 0x7F: the glyphs of the PC's screen (0x00 an empty cell).
std::string AllControlBytes() {
  std::string bytes;
  for (int b = 0; b < 0x20; ++b) bytes += static_cast<char>(b);
  return bytes + '\x7F';
}
constexpr char kControlGlyphs[] = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂";

TEST(Console, OutsideTextNeverActsOnTheTerminal) {
  ConsoleOutput utf8(true);
  utf8.console.WriteInput(AllControlBytes() + " 2:24/5 f\x81r");
  EXPECT_EQ(utf8.bytes(), std::string(kControlGlyphs) + " 2:24/5 f\xc3\xbcr");

  ConsoleOutput cp437(false);
  cp437.console.WriteInput(AllControlBytes() + " 2:24/5 f\x81r");
  EXPECT_EQ(cp437.bytes(), std::string(33, '?') + " 2:24/5 f\x81r");
  // A line feed of outside text is no line break: the implied row stays.
  EXPECT_EQ(cp437.console.ImpliedRow(), 0);
}

TEST(Console, OwnTextKeepsItsControlsAndCellsShowTheirGlyphs) {
  ConsoleOutput utf8(true);
  utf8.console.Write("\x1b[2J\a\b\n\x81");
  utf8.console.WriteCells(AllControlBytes(), 0, 0, 0x07);
  EXPECT_EQ(utf8.bytes(), "\x1b[2J\a\b\n\xc3\xbc\x1b" "7\x1b[1;1H\x1b[0;37;40m" + std::string(kControlGlyphs) +
                              "\x1b[0m\x1b" "8");
  EXPECT_EQ(utf8.console.ImpliedRow(), 1);
}

TEST(Console, WritesCp437BytesUnchangedWithoutUtf8) {
  ConsoleOutput out(false);
  out.console.Write("f\x81r \xCD\n");
  out.console.WriteCells("\x19\xB3", 0, 0, 0x03);
  EXPECT_EQ(out.bytes(), "f\x81r \xCD\n\x1b" "7\x1b[1;1H\x1b[0;36;40m\x19\xB3\x1b[0m\x1b" "8");
}

TEST(Console, ConvertsToUtf8OnAUtf8Terminal) {
  ConsoleOutput out(true);
  out.console.Write("Danke f\x81r die Benutzung, a long plain ASCII run \xCD!");
  EXPECT_EQ(out.bytes(), "Danke f\xc3\xbcr die Benutzung, a long plain ASCII run \xe2\x95\x90!");
}

TEST(Console, CellWriteSavesMovesColoursWritesResetsAndRestores) {
  ConsoleOutput out(true);
  out.console.WriteCells("\xB3\x1A x", 12, 26, 0x0C);
  EXPECT_EQ(out.bytes(), "\x1b" "7\x1b[13;27H\x1b[0;91;40m\xe2\x94\x82\xe2\x86\x92 x\x1b[0m\x1b" "8");
  // Without colour (NO_COLOR) the same cells, and no attribute at all.
  std::string plain;
  Console noColour(&plain, true, false);
  noColour.WriteCells("\xB3\x1A x", 12, 26, 0x0C);
  noColour.Flush();
  EXPECT_EQ(plain, "\x1b" "7\x1b[13;27H\xe2\x94\x82\xe2\x86\x92 x\x1b" "8");
}

TEST(Console, CursorSequencesAndTheImpliedRow) {
  ConsoleOutput out(false);
  Console& console = out.console;
  console.ClearScreen();
  EXPECT_EQ(console.ImpliedRow(), 0);
  console.Write("\n\n");
  EXPECT_EQ(console.ImpliedRow(), 2);
  console.CursorTo(19, 18);
  EXPECT_EQ(console.ImpliedRow(), 18);
  console.WriteCells("x", 3, 0, 0x07);  // cell writes leave the cursor where it was
  EXPECT_EQ(console.ImpliedRow(), 18);
  console.CursorTo(21, 0);
  EXPECT_EQ(out.bytes().substr(0, 17), "\x1b[2J\x1b[H\n\n\x1b[19;18H");
  EXPECT_EQ(out.bytes().substr(out.bytes().size() - 7), "\x1b[21;0H");
}

}  // namespace

// A locale that is not installed is still read by its name: the terminal shows what it says.
TEST(Locale, ANameSaysWhetherItIsUtf8) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "C.UTF-8", "en_US.Utf-8@euro"})
    EXPECT_TRUE(LocaleNameIsUtf8(name)) << name;
  for (const char* name : {"", "C", "POSIX", "de_DE", "de_DE.ISO-8859-1", "de_DE@UTF-8", "UTF-8"})
    EXPECT_FALSE(LocaleNameIsUtf8(name)) << name;
}
