#include "run/output_mode.h"

std::optional<OutputMode> OutputModeNamed(std::string_view value, bool stdoutIsTerminal) {
  if (value == "auto") return stdoutIsTerminal ? OutputMode::PacedScreen : OutputMode::PlainLines;
  if (value == "paced") return OutputMode::PacedScreen;
  if (value == "plain") return OutputMode::PlainLines;
  if (value == "every") return OutputMode::EveryCallScreen;
  return std::nullopt;
}

std::string_view OutputModeValue(std::string_view firstWord, const char* environment) {
  if (firstWord.starts_with(kScreenOption)) return firstWord.substr(kScreenOption.size());
  if (environment != nullptr) return environment;
  return "auto";
}
