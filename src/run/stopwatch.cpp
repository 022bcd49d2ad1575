#include "run/stopwatch.h"

#include "platform/monotonic_clock.h"

namespace {

struct Slot {
  bool running = false;
  double startSeconds = 0.0;
};

constexpr int kSlotCount = 10;
Slot g_slots[kSlotCount];

double NowSeconds() { return static_cast<double>(MillisecondsSinceStart()) / 1000.0; }

}  // namespace

double Stopwatch(int slot) {
  if (slot < 0 || slot >= kSlotCount) return -1.0;
  Slot& s = g_slots[slot];
  if (!s.running) {
    s = {true, NowSeconds()};
    return -1.0;
  }
  s.running = false;
  return NowSeconds() - s.startSeconds;
}
