// The charge units of a call: its connection time cut into units, each as long as the zone's
// band plan says for the hour in which the unit starts. The count follows the tariff's own loop
// in single precision to the last rounding, but takes long runs of units and whole repeating
// days at once wherever that provably gives the same count, so that a call costs about the same
// work whatever its duration says.
#pragma once

#include <cstdint>

#include "config/config.h"

// Hours 0 to 23 and hour 24, which stands for any position past the day (after a unit longer
// than a day), where the band plan has no digit and band 1 applies.
inline constexpr int kPlanHours = 25;

// One band plan of a zone, hour by hour.
struct HourlyPlan {
  // The unit length of each hour, 0 when it is not a positive finite number, and its band.
  float length[kPlanHours] = {};
  int band[kPlanHours] = {};
  // The hour's length in steps of 2^-7 s, 0 when it is off that grid or a day or more.
  int64_t gridLength[24] = {};
  // The second at which the hour's length next changes (86400 when it holds to midnight).
  int blockEnd[24] = {};
  // The last grid step of the day at which a unit of the hour's length starts in the hour's
  // stretch: before blockEnd, and not past 86399, beyond which the position folds back.
  int64_t lastGridStart[24] = {};
  // Durations below this many seconds, counted down by the hour's grid length, never round; 0
  // when the length is off the grid.
  int32_t exactBelow[24] = {};
  // Every hour has the same positive length: where a unit starts never matters.
  bool uniform = false;
  // Every positive length is a multiple of 2^gridExponent: while the remaining time's last
  // significand bit is no coarser, taking any length from it is exact.
  int gridExponent = 0;
};

// A zone's unit lengths for weekdays [0] and for weekends and holidays [1].
struct HourlyUnits {
  HourlyPlan plan[2];
};

// Built once per run for every zone, never per call.
HourlyUnits HourlyUnitsOf(const TariffZone& zone);

struct UnitCount {
  int32_t units = 0;    // at least 1, unless a band is missing
  int missingBand = 0;  // the band whose unit length was needed but is not positive and finite
};

// The units of a call of connectSeconds that starts startSecond (0 to 86399) seconds after
// midnight; the weekend-or-holiday flag of its date holds for the whole call. Counts beyond
// 2^31 - 1 give 2^31 - 1. A missing band is reported as soon as a unit needs it; the caller turns
// it into fatal error 3.
UnitCount CountUnits(const HourlyUnits& table, int startSecond, int32_t connectSeconds,
                     bool weekendOrHoliday);
