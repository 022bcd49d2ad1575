// How long the live-field repaint after a counted call takes: ten million calls of a year report
// with varied nodes, area codes and units, the console going to standard output (send it to
// /dev/null). Prints nanoseconds per call to standard error.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "config/config.h"
#include "display/console.h"
#include "display/screen.h"

int main(int argc, char** argv) {
  long calls = argc > 1 ? std::atol(argv[1]) : 10000000;
  Console console(STDOUT_FILENO, LocaleIsUtf8());
  auto config = std::make_unique<Config>();
  const char* const kNames[] = {"City", "Nahzone", "Regionalzone", "Fernzone 1", "Fernzone 2"};
  for (int i = 0; i < 5; ++i) config->zones[i].name = kNames[i];
  config->einheitenPreis = 0.12f;
  StatusScreen screen(console, *config);
  const char* const kNodes[] = {"2:2410/35", "2:2410/35.7@fidonet", "2:240/1234", "nicht belegt", "2:246/1"};
  const char* const kAreas[] = {"030", "0241", "02421", "089", "0201"};
  screen.Draw(10);
  CallTotals totals;
  CallRecord call;
  auto start = std::chrono::steady_clock::now();
  unsigned state = 1996;
  for (long i = 0; i < calls; ++i) {
    state = state * 1103515245u + 12345u;
    unsigned r = state >> 8;
    call.nodeName = kNodes[r % 5];
    call.areaCode = kAreas[(r >> 3) % 5];
    call.connectSeconds = static_cast<int32_t>((r >> 6) % 900);
    call.failed = (r >> 16) % 10 == 0;
    call.units = static_cast<int32_t>(1 + (r >> 12) % 40);
    totals.zoneCalls[r % 5] += 1;
    totals.calls += 1;
    totals.units += call.units;
    totals.seconds += call.connectSeconds;
    screen.ShowCallStatus(totals, call, 10);
  }
  console.Flush();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "ShowCallStatus: %ld calls, %.1f ns per call\n", calls, seconds * 1e9 / static_cast<double>(calls));
  return 0;
}
