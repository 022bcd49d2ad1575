// What an interrupted run (Ctrl-C, SIGTERM, SIGHUP) leaves: a usable terminal and no temporary
// files. The handler writes the terminal's restore bytes, removes the pending temporaries and ends
// the process with 128 plus the signal's number, as a shell reports a process the signal ended.
#pragma once

#include <string_view>

// Installs the handler for SIGINT, SIGTERM and SIGHUP (but for one the process was started to
// ignore).
void HandleInterruptions();

// From now on the handler also writes one line to fd that says which signal ended the run
// ("zalvaris: Lauf durch SIGTERM abgebrochen (Exit-Code 143)"), so that a log of plain lines does
// not just stop.
void AnnounceInterruptionsOn(int fd);

// A reader of standard output that went away (zalvaris MR 03 96 | head -1) must not end the run
// before its reports and messages are written: SIGPIPE is ignored, so a write to the closed pipe
// fails instead, and the console and the plain lines do not check their writes.
void KeepRunningWhenOutputCloses();

// The bytes the handler writes to standard output before it ends the process: those that reset
// the colours and put the cursor below the status screen while it is up; empty for none. At most
// 63 bytes are kept.
void SetTerminalRestore(std::string_view bytes);
