// The one exit for fatal conditions, with its table of codes, messages and exit codes, and the
// warning sound.
#pragma once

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
