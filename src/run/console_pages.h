// The console pages of the entry: the usage pages, the INFO screen, and the centring of a line.
#pragma once

#include <string>
#include <string_view>

#include "display/console.h"

// The text of usage page 1, 2 or 3, every line ending in a line break.
std::string_view UsagePage(int page);

// Sounds the warning and shows the three usage pages, with a key press and a return to the
// prompt's row between them. The run then ends with exit code -1.
void ShowUsageScreens(Console& console);

// Clears the screen and shows the program's version and build. The run then ends with exit code 0.
void ShowInfoScreen(Console& console);

// Expands "%d" (an int) and "%s" (a text) of format, copies every other character, and writes
// the result centred: ESC [ n C with n = (80 - length) / 2, the length counting line breaks.
void PrintCentered(Console& console, const char* format, ...);

// The bytes PrintCentered writes for an expanded text.
std::string CenteredText(std::string_view text);
