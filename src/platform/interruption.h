// What an interrupted run (Ctrl-C, SIGTERM, SIGHUP) leaves: a usable terminal and no temporary
// files. The handler writes the terminal's restore bytes, removes the pending temporaries and ends
// the process with 128 plus the signal's number, as a shell reports a process the signal ended.
#pragma once

#include <string_view>

// Installs the handler for SIGINT, SIGTERM and SIGHUP (but for one the process was started to
// ignore).
void HandleInterruptions();

// The bytes the handler writes to standard output before it ends the process: those that reset
// the colours and put the cursor below the status screen while it is up; empty for none. At most
// 63 bytes are kept.
void SetTerminalRestore(std::string_view bytes);
