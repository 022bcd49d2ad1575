// Code page 437 as today's tools read it. Every text of the program is built as code page 437
// bytes; UTF-8 is made from them only on the way out, for a terminal or for a file asked for in
// UTF-8, so every width and column is counted before the conversion.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 form of the glyph a PC showed for the byte. The control range has its graphic glyphs
// (0x07 a bullet, 0x19 and 0x1A the arrows down and right, 0x1B the arrow left, 0x7F a house), so
// a stray control byte can be shown instead of acting on the terminal; 0x00 is a blank, as on the
// PC's screen.
std::string_view Cp437Glyph(unsigned char byte);

// Appends the text in UTF-8: bytes from 0x80 on become their glyphs, every byte below stays the
// ASCII character or control byte it is, as iconv converts text.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);

// A report file's bytes (code page 437, lines ended by CR LF) in UTF-8 with LF line ends. Only a
// CR directly before an LF is dropped; a lone CR stays a CR.
std::string Cp437ReportToUtf8(std::string_view report);
