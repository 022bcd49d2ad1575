#include "run/fatal_error.h"

#include <cstdlib>

#include "display/console.h"

// Placeholder until the fatal-error table is built.
void FatalError(int code) { EndProcess(code); }
void AlarmTone() {}
void EndProcess(int exit_code) {
  ConsoleFlush();
  std::exit(exit_code);
}
void FatalIncompleteZone(int, std::string_view) { EndProcess(3); }
