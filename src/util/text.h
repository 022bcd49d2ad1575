// Text helpers shared by every subsystem: fixed-position substrings, upper-casing of ASCII
// letters, and the decimal-prefix number conversion that the configuration, the command line and
// the time files all use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
