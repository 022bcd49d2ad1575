// FidoNet addresses and the underscore rule of the message settings.
#pragma once

#include <string_view>

#include "config/config.h"
#include "util/field.h"

// zone:net/node.point; each part is cut like strtok does (leading delimiters skipped), read as a
// decimal prefix and kept in 16 bits; a part the text does not reach, and every later one, is 0.
// Only the first 19 characters of text count.
FidoAddress ParseFidoAddress(std::string_view text);

// Every "_" becomes a blank, in place.
template <size_t N>
void UnderscoreToBlank(Field<N>& text) {
  for (size_t i = 0; i < text.length; ++i)
    if (text.text[i] == '_') text.text[i] = ' ';
}
