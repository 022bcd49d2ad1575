// Ten stopwatches that measure run time in seconds; the run sequence times the whole run with
// slot 0.
#pragma once

struct Stopwatches {
  struct Slot {
    bool running = false;
    double startSeconds = 0.0;
  };
  static constexpr int kSlotCount = 10;
  Slot slots[kSlotCount];
};

// Starts the slot and returns -1 when it is not running; stops it and returns the seconds since
// its start when it is.
double Stopwatch(Stopwatches& watches, int slot);
