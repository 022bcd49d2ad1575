// How the run talks to its user: the status screen painted at the terminal's pace, plain lines
// for a log, or the screen painted after every call as earlier versions did. The user chooses with
// --screen=WHEN (first word) or ZALVARIS_SCREEN; auto picks by whether standard output is a
// terminal that the screen fits.
#pragma once

#include <optional>
#include <string_view>

enum class OutputMode { PacedScreen, PlainLines, EveryCallScreen };

// The mode a value names ("auto", "paced", "plain", "every", in any case); auto gives the paced
// screen where it fits (standard output is a terminal of at least 80 x 25) and plain lines
// elsewhere, since a smaller terminal would garble the frame. Nothing for any other value.
std::optional<OutputMode> OutputModeNamed(std::string_view value, bool screenFits);

// The prefix of the first word that chooses the mode.
inline constexpr std::string_view kScreenOption = "--screen=";

// The value that chooses: the first word's after "--screen=" when it has that prefix, else the
// environment's (null when unset), else "auto".
std::string_view OutputModeValue(std::string_view firstWord, const char* environment);
