// FidoNet addresses and the underscore rule of the message settings.
#pragma once

#include <string>
#include <string_view>

#include "config/config.h"
#include "util/text/field.h"

// zone:net/node.point; each part is cut like strtok does (leading delimiters skipped), read as a
// decimal prefix and kept in 16 bits; a part the text does not reach, and every later one, is 0.
// Only the first 19 characters of text count.
FidoAddress ParseFidoAddress(std::string_view text);

// True for a complete FidoNet address as a message needs it, zone:net/node or zone:net/node.point:
// each part decimal digits and at most 32767, the zone at least 1; blanks behind it do not
// count. The address 2410/100 (no zone) or 2:2410.100 is not.
bool IsCompleteFidoAddress(std::string_view text);

// What an address is not when a check finds it no complete one.
inline constexpr std::string_view kNoCompleteAddress =
    "keine vollst\x84ndige FidoNet-Adresse Zone:Netz/Node[.Point] wie 2:2410/100";

// What a message's addresses lack before anything is posted: the key and text of each address
// that is given but is no complete FidoNet address ("MSGVONADR 2410/100 ist keine ..."), or empty
// when each is complete or left out (an address left out stays 0:0/0.0, as it always has).
std::string IncompleteMessageAddresses(const Config& config);

// Every "_" becomes a blank, in place.
template <size_t N>
void UnderscoreToBlank(Field<N>& text) {
  for (size_t i = 0; i < text.length; ++i)
    if (text.text[i] == '_') text.text[i] = ' ';
}
