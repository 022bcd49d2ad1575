/*
 * Copies the text and passes each byte through SafeByte, keeping its length.
 */
#include "util/safe_text.h"

std::string SafeText(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) c = SafeByte(c);
  return safe;
}
