/*
 * Holds the code page 437 conversions against two references. iconv judges the text conversion of
 * all 256 bytes and, byte by byte, the glyphs from 0x20 up. Tables written out here judge the
 * control glyphs, which iconv cannot supply because it passes control bytes through unchanged, and
 * the line ends of reports.
 */
#include "util/text/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// The C library's own code page 437 converter: an oracle written by other hands than our table.
std::string IconvToUtf8(const std::string& cp437) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = cp437;
  // No UTF-8 character takes more than four bytes, so iconv cannot run out of room here.
  std::string out(in.size() * 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  size_t inLeft = in.size();
  size_t outLeft = out.size();
  EXPECT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1));
  iconv_close(cd);
  // iconv lowers outLeft by what it wrote. For the single byte 0x84, out starts at 4 bytes, 2 are
  // written and 2 are left, so out is cut to 2.
  out.resize(out.size() - outLeft);
  return out;
}

std::string EveryByte() {
  std::string bytes;
  // The counter is an int, as an unsigned char would wrap from 0xFF to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(Cp437, TextConversionAgreesWithIconvForEveryByte) {
  std::string out;
  AppendCp437AsUtf8(out, EveryByte());
  EXPECT_EQ(out, IconvToUtf8(EveryByte()));
}

TEST(Cp437, GlyphsOfTheUpperHalfAndAsciiAreTheTextCharacters) {
  for (int b = 0x20; b < 0x100; ++b) {
    // iconv keeps 0x7F as a control byte while Cp437Glyph draws it, so it is checked with the
    // control glyphs below.
    if (b == 0x7F) continue;
    std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(b)), IconvToUtf8(byte)) << b;
  }
}

TEST(Cp437, ControlBytesHaveTheirGraphicGlyphs) {
  const struct {
    unsigned char byte;
    const char* glyph;
  } cases[] = {
      {0x00, " "},            {0x01, "\u263A"}, {0x07, "\u2022"}, {0x0A, "\u25D9"}, {0x0D, "\u266A"},
      {0x10, "\u25BA"},       {0x13, "\u203C"}, {0x14, "\u00B6"}, {0x15, "\u00A7"}, {0x19, "\u2193"},
      {0x1A, "\u2192"},       {0x1B, "\u2190"}, {0x1C, "\u221F"}, {0x1F, "\u25BC"}, {0x7F, "\u2302"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437Glyph(c.byte), c.glyph) << int{c.byte};
}

TEST(Cp437, ReportLinesEndWithLfAndOnlyCrLfIsShortened) {
  const struct {
    const char* cp437;
    const char* utf8;
  } cases[] = {
      {"", ""},
      {"\r\n Telefonkostenabrechnung f\x81r : M\x84rz 96 \r\n\r\n",
       "\n Telefonkostenabrechnung f\u00fcr : M\u00e4rz 96 \n\n"},
      {"  \xFA Anrufe in der City \r\n  \xFE\xAF\xED", "  \u00b7 Anrufe in der City \n  \u25a0\u00bb\u03c6"},
      {"a\rb", "a\rb"},          // a lone CR stays
      {"a\r\r\nb", "a\r\nb"},    // only the CR right before the LF goes
      {"a\nb\r", "a\nb\r"},      // a lone LF and a CR at the end stay
      {"tab\there", "tab\there"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ReportToUtf8(c.cp437), c.utf8) << c.cp437;
}

}  // namespace
