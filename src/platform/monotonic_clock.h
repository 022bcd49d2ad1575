// The millisecond counter since the process started, from a monotonic clock, so that a clock
// change during the run does not distort the run time.
#pragma once

#include <cstdint>

int64_t MillisecondsSinceStart();
