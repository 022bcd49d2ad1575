// Text from a time file in the files the program writes. The mailer's lines are not ours: a
// control byte in a node name or a dialled number would break a line of a report, a row of a CSV
// file or a terminal that shows the file, so it is written as "?".
#pragma once

#include <string>
#include <string_view>

// The byte itself, or '?' for a byte below 0x20 and for 0x7F.
inline char SafeByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F ? '?' : c;
}

// The text with every control byte replaced by '?'; code page 437 letters stay as they are.
std::string SafeText(std::string_view text);
