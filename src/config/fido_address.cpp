#include "config/fido_address.h"

#include "util/text.h"

namespace {

// One strtok step: skip leading delimiters, take up to the next one, move past it.
struct Tokenizer {
  std::string_view rest;
  bool ended = false;

  bool Next(char delimiter, std::string_view* token) {
    if (ended) return false;
    size_t start = rest.find_first_not_of(delimiter);
    if (start == std::string_view::npos) {
      ended = true;
      return false;
    }
    rest.remove_prefix(start);
    size_t end = rest.find(delimiter);
    *token = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (end == std::string_view::npos) ended = true;
    return true;
  }
};

int16_t Low16(std::string_view token) { return static_cast<int16_t>(DecimalPrefix(token)); }

}  // namespace

FidoAddress ParseFidoAddress(std::string_view text) {
  FidoAddress address;
  Tokenizer parts{text.substr(0, 19)};
  std::string_view token;
  if (!parts.Next(':', &token)) return address;
  address.zone = Low16(token);
  if (!parts.Next('/', &token)) return address;
  address.net = Low16(token);
  if (!parts.Next('.', &token)) return address;
  address.node = Low16(token);
  // The point is the whole rest, as strtok returns it with an empty delimiter set.
  if (parts.ended || parts.rest.empty()) return address;
  address.point = Low16(parts.rest);
  return address;
}
