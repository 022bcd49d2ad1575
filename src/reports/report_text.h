// Pieces of text that several report files share: formatted appending, the box line, the figure
// lines of a file or node block, and the footer with version, maker's notice and date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/config.h"

// Appends printf-formatted text to out.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "/", 77 asterisks, "/" and CR LF: the frame of the boxed report heads.
extern const char kBoxLine[];

// The four figure lines of an interim block and of a node block: calls, units, seconds, price.
std::string FigureLines(int32_t calls, int64_t units, int64_t seconds, const Config& config);

// 18 blanks, "Zalvaris V0.08" and the maker's notice; then dateIndent blanks and the date text,
// and an empty line.
std::string FooterLines(int dateIndent, std::string_view dateText);
