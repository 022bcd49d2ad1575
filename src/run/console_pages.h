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
// The same as plain text, for a reader that is no terminal.
std::string InfoPlainText();
// The three usage pages one after the other, as plain text without the prompts for a key.
std::string UsagePagesPlainText();

// What --help (-h) prints: the usage pages one after the other, without the line that calls the
// command line wrong and without the prompts for a key, since nothing waits; between the calls
// and the switches every keyword with its short form, the options, the environment variables and
// the exit codes.
std::string HelpText();

// What --version prints: "zalvaris 0.08 (built 2026-12-16)" with the day the program was built.
std::string VersionLine();
// "2026-12-16" for the compiler's date text "Dec 16 2026"; the text itself when it has another form.
std::string IsoDateOf(std::string_view compilerDate);

// Expands "%d" (an int) and "%s" (a text) of format, copies every other character, and writes
// the result centred: ESC [ n C with n = (80 - length) / 2, the length counting line breaks.
void PrintCentered(Console& console, const char* format, ...);

// The bytes PrintCentered writes for an expanded text.
std::string CenteredText(std::string_view text);
