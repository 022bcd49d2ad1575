// The unit count as the costing did it before it took runs and repeating days at once: unit by
// unit in single precision, an hour's units with one length lookup. Kept, unchanged but for the
// fatal error that became the returned band, as the reference of the unit count's test and
// benchmark.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "calls/unit_count.h"

inline UnitCount CountUnitsHourByHour(const HourlyUnits& table, int startSecond, int32_t connectSeconds,
                                      bool weekendOrHoliday) {
  constexpr int32_t kMaxUnits = std::numeric_limits<int32_t>::max();
  float position = static_cast<float>(startSecond);
  float remaining = static_cast<float>(connectSeconds);
  const HourlyPlan& hourly = table.plan[weekendOrHoliday ? 1 : 0];
  int32_t units = 0;
  do {
    int hour = position < 86400.0f ? static_cast<int>(position) / 3600 : 24;
    float length = hourly.length[hour];
    if (length == 0.0f) return {0, hourly.band[hour]};
    const float hourEnd = static_cast<float>((hour + 1) * 3600);
    do {
      ++units;
      float left = remaining - length;
      if (left == remaining || units == kMaxUnits) {
        double rest = std::ceil(static_cast<double>(remaining) / length) - 1.0;
        double total = static_cast<double>(units) + (rest > 0.0 ? rest : 0.0);
        return {total < kMaxUnits ? static_cast<int32_t>(total) : kMaxUnits, 0};
      }
      remaining = left;
      position += length;
      if (position > 86399.0f) {
        position -= 86400.0f;
        break;
      }
    } while (remaining > 0.0f && position < hourEnd);
  } while (remaining > 0.0f);
  return {units, 0};
}
