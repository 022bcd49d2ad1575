// Text helpers shared by every subsystem: fixed-position substrings, upper-casing of ASCII
// letters, and the decimal-prefix number conversion that the configuration, the command line and
// the time files all use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/text/field.h"

// The characters of text from position start on: count of them, or fewer when the text ends
// first. A start beyond the end or a negative count gives the empty text.
std::string_view SubString(std::string_view text, int start, int count);

// Copy of text with a-z turned into A-Z; every other byte (umlauts included) stays as it is.
std::string UpperCase(std::string_view text);

// True when both texts are equal after upper-casing ASCII letters.
bool EqualsUpper(std::string_view text, std::string_view upper_keyword);

// The decimal value of the leading part of text, as C's atol reads it: leading blanks, an
// optional sign, then digits; anything else ends the number; no digits give 0. The value is kept
// in 64 bits so that callers can take the low bits they store.
int64_t DecimalPrefix(std::string_view text);

// The floating-point value of the leading part of text, as C's atof reads it; 0.0 without one.
double FloatPrefix(std::string_view text);

// The bytes that act on a terminal instead of showing: below 0x20, and 0x7F. Texts from outside
// the program (the fields of a time file, paths, the words of the command line) may hold them,
// a line garbled by the modem or a hostile address that the mailer copied.
constexpr bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The byte as a report file writes a byte from outside: '?' for a control byte.
constexpr char ReportByteOf(char c) { return IsControlByte(static_cast<unsigned char>(c)) ? '?' : c; }

// For report files, whose only control bytes are the line ends their formats put there: every
// control byte of the size bytes at text becomes '?'. The length stays, so the columns do.
void ControlBytesToQuestionMarks(char* text, size_t size);

// A copy of a field from outside with its control bytes as '?', ready for a report line (a zero
// byte, now '?', no longer ends the text for "%s").
template <size_t Capacity>
Field<Capacity> ReportTextOf(Field<Capacity> field) {
  ControlBytesToQuestionMarks(field.text, field.length);
  return field;
}
