// How the run talks to its user: the status screen painted at the terminal's pace, plain lines
// for a log, or the screen painted after every call as earlier versions did. The user chooses with
// --screen=WHEN (first word) or ZALVARIS_SCREEN; auto picks by whether standard output is a
// terminal.
#pragma once

#include <optional>
#include <string_view>

enum class OutputMode { PacedScreen, PlainLines, EveryCallScreen };

// The mode a value names ("auto", "paced", "plain", "every"); auto gives the paced screen on a
// terminal and plain lines elsewhere. Nothing for any other value.
std::optional<OutputMode> OutputModeNamed(std::string_view value, bool stdoutIsTerminal);

// The prefix of the first word that chooses the mode.
inline constexpr std::string_view kScreenOption = "--screen=";

// The value that chooses: the first word's after "--screen=" when it has that prefix, else the
// environment's (null when unset), else "auto".
std::string_view OutputModeValue(std::string_view firstWord, const char* environment);
