// The program's entry: the fixed run sequence from the trace switch to the exit code.
#pragma once

// Runs one report request and returns the exit code of the process.
int ZalvarisMain(int argc, char** argv);
