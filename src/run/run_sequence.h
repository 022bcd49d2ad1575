// The program's entry: the fixed run sequence from the trace switch to the exit code.
#pragma once

// Runs one report request; returns only when the process is to end with the returned code.
int ZalvarisMain(int argc, char** argv);
