// The one exit for fatal conditions, with its table of codes, messages and exit codes, and the
// warning sound.
#pragma once

#include <string>
#include <string_view>

// Sounds, traces, places the cursor, prints the German message and ends the process with the
// code's exit code. Never returns.
[[noreturn]] void FatalError(int code);

// Three rounds of 1000, 1200 and 1400 Hz for 20 ms each.
void AlarmTone();

// Ends the process with exit_code after flushing the console (every exit goes through here).
[[noreturn]] void EndProcess(int exit_code);

// Fatal error 3: a tariff zone that the costing can choose lacks a valid band plan or unit length.
// The message names the zone and the key that is missing or wrong (for example
// TB_2_TARIFDAUER_3); the exit code is 3.
[[noreturn]] void FatalIncompleteZone(int zone, std::string_view key);

// What a fatal error shows and how it ends: the row (1-based, column 0) the cursor is moved to
// before the message, or 0 to print where the cursor stands; the message (code page 437); the
// process exit code.
struct FatalEntry {
  int cursorRow = 0;
  std::string message;
  int exitCode = 0;
};

// The table entry of a code. configVersion is the version read from Zalvaris.cfg, which the
// message of code 89 shows.
FatalEntry FatalEntryOf(int code, std::string_view configVersion);
// The entry of fatal error 3 for the zone number and the key that is missing or wrong.
FatalEntry IncompleteZoneEntry(int zone, std::string_view key);
// Codes 150 to 250 end without the warning sound.
bool IsQuietCode(int code);
