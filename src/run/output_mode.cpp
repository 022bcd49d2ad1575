/*
 * Settles the output mode in two steps: OutputModeValue finds the deciding word, and
 * OutputModeNamed turns it into a mode.
 */
#include "run/output_mode.h"

#include "util/text/text.h"

std::optional<OutputMode> OutputModeNamed(std::string_view value, bool screenFits) {
  if (EqualsUpper(value, "AUTO")) return screenFits ? OutputMode::PacedScreen : OutputMode::PlainLines;
  if (EqualsUpper(value, "PACED")) return OutputMode::PacedScreen;
  if (EqualsUpper(value, "PLAIN")) return OutputMode::PlainLines;
  if (EqualsUpper(value, "EVERY")) return OutputMode::EveryCallScreen;
  return std::nullopt;
}

std::string_view OutputModeValue(std::string_view firstWord, const char* environment) {
  if (firstWord.starts_with(kScreenOption)) return firstWord.substr(kScreenOption.size());
  // Only an unset variable falls through to auto; one that is set is returned as it stands.
  if (environment != nullptr) return environment;
  return "auto";
}
