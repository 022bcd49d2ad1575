/*
 * Toggles a slot between idle and running, so a pair of calls brackets a span; slots outside 0 to
 * 9 give -1, untouched.
 */
#include "run/stopwatch.h"

#include "platform/monotonic_clock.h"

namespace {
double NowSeconds() { return static_cast<double>(MillisecondsSinceStart()) / 1000.0; }
}  // namespace

double Stopwatch(Stopwatches& watches, int slot) {
  if (slot < 0 || slot >= Stopwatches::kSlotCount) return -1.0;
  Stopwatches::Slot& s = watches.slots[slot];
  if (!s.running) {
    s = {true, NowSeconds()};
    return -1.0;
  }
  s.running = false;
  return NowSeconds() - s.startSeconds;
}
