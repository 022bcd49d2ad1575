// The one place where a fatal condition ends the run: the table of codes, messages and exit codes,
// the warning sound, and the closing steps (tone, trace line, cursor, message).
#pragma once

#include <string>
#include <string_view>

#include "display/console.h"
#include "util/text/plain_output.h"
#include "vocabulary/fatal.h"
#include "vocabulary/trace.h"

// Shows the fatal condition on the console, sounds the warning unless the code is quiet, writes
// the trace line, and returns the exit code the process ends with. configVersion is the version
// read from Zalvaris.cfg, which the message of code 89 shows.
int FatalError(const Fatal& fatal, Console& console, const Trace& trace, std::string_view configVersion);
// The same for a run without a screen: the trace line and the exit code of FatalError, no tone,
// and FatalPlainLine on errors; a watchdog that is not met is no failure, and its line goes to
// lines.
int PlainFatalError(const Fatal& fatal, const PlainOutput& lines, const PlainOutput& errors, const Trace& trace,
                    std::string_view configVersion);

// The one line that stands for the fatal condition where no screen is drawn, code page 437 bytes
// ended by a line feed: "zalvaris: Fehler <number>: <the screen's text in one line>", then what
// the condition carries: which of the message area's failures it was, the file or area concerned
// and the system's reason (strerror). The number is the table's code, 255 for a time file or the
// trace; a watchdog (quiet code) says "zalvaris: " and its text alone, since it is no error.
// Control bytes of a path are shown as '?'. E.g.
//   zalvaris: Fehler 2: Kann den Bericht nicht schreiben: reports/Maerz.096: Permission denied
std::string FatalPlainLine(const Fatal& fatal, std::string_view configVersion);

// Three rounds of 1000, 1200 and 1400 Hz for 20 ms each.
void AlarmTone();

// What a fatal error shows and how it ends: the row (1-based, column 0) the cursor is moved to
// before the message, or 0 to print where the cursor stands; the message (code page 437); the
// process exit code.
struct FatalEntry {
  int cursorRow = 0;
  std::string message;
  int exitCode = 0;
};

// Another run held the report directory's lock for longer than a run waits for it. The code is
// EX_TEMPFAIL of sysexits.h: nothing is wrong, the run can be tried again.
inline constexpr int kReportDirectoryBusy = 75;

// The table entry of a code.
FatalEntry FatalEntryOf(int code, std::string_view configVersion);
// The entry of fatal error 3 for the zone number and the key that is missing or wrong.
FatalEntry IncompleteZoneEntry(int zone, std::string_view key);
// The entry of a value of Zalvaris.cfg that no run can use, for where and why (exit 3, as an
// incomplete tariff zone).
FatalEntry ConfigValueEntry(std::string_view whereAndWhy);
// The entry of a command line that can never do what it asks, for the reason why (exit 255, as
// the usage pages).
FatalEntry UsageEntry(std::string_view why);
// Codes 150 to 250 end without the warning sound.
bool IsQuietCode(int code);

// Why a time file could not be read; the words of the message's second line.
inline constexpr std::string_view kCannotOpen = "nicht \x94" "ffnen";
inline constexpr std::string_view kCannotRead = "nicht zum \x94" "ffnen bewegen";
// The message printed at row 20 when a time file cannot be opened or read. The path is the
// configuration's, shown as text: none of its bytes acts on the terminal.
void WriteTimeFileFailure(Console& console, std::string_view path, std::string_view reason);
