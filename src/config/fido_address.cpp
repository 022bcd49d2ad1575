#include "config/fido_address.h"

#include "util/text/text.h"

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

// Up to five decimal digits from the front of text, a number from least to 32767.
bool TakeNumber(std::string_view& text, int least) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 5) return false;
  int64_t number = DecimalPrefix(text.substr(0, digits));
  text.remove_prefix(digits);
  return number >= least && number <= 32767;
}

bool TakeChar(std::string_view& text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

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

bool IsCompleteFidoAddress(std::string_view text) {
  // A switch writes a blank as "_"; a blank behind the address changes none of its numbers.
  while (text.ends_with(' ')) text.remove_suffix(1);
  if (!TakeNumber(text, 1) || !TakeChar(text, ':') || !TakeNumber(text, 0) || !TakeChar(text, '/') ||
      !TakeNumber(text, 0))
    return false;
  if (TakeChar(text, '.') && !TakeNumber(text, 0)) return false;
  return text.empty();
}

std::string IncompleteMessageAddresses(const Config& config) {
  std::string problems;
  auto judge = [&problems](std::string_view key, std::string_view text) {
    if (text.empty() || IsCompleteFidoAddress(text)) return;
    if (!problems.empty()) problems += "; ";
    problems += std::string(key) + " " + std::string(text);
  };
  judge("MSGVONADR", config.msgFromAddressText.view());
  judge("MSGANADR", config.msgToAddressText.view());
  if (problems.empty()) return problems;
  return problems + ": " + std::string(kNoCompleteAddress) + "; mit /MAIL wird nichts geschrieben";
}
