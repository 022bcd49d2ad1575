#include "platform/monotonic_clock.h"

#include <chrono>

namespace {
// Read while the program starts up, before main.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();
}  // namespace

int64_t MillisecondsSinceStart() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStart)
      .count();
}
