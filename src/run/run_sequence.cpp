#include "run/run_sequence.h"

#include "display/console.h"

// Placeholder until the run sequence is built.
int ZalvarisMain(int, char**) {
  ConsoleInit();
  return 0;
}
