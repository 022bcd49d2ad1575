#include "calls/call_cost.h"

#include <cmath>
#include <limits>
#include <string>

#include "calls/time_file_line.h"
#include "calls/zone_index.h"
#include "config/config.h"
#include "config/tariff_tables.h"
#include "run/fatal_error.h"

namespace {

ZoneIndex gZoneIndex;

// The unit length of every hour of a zone, for weekdays [0] and weekends and holidays [1], with
// the band it comes from. Hour 24 stands for any position past the day (a unit longer than a
// day), where the band plan has no digit and band 1 applies. A length that is not a positive
// finite number is kept as 0.
struct HourlyUnits {
  float length[2][25];
  int band[2][25];
};
HourlyUnits gHourlyUnits[kZoneCount];

void FillHourlyUnits(int zone) {
  HourlyUnits& units = gHourlyUnits[zone];
  for (int weekend = 0; weekend < 2; ++weekend) {
    for (int hour = 0; hour <= 24; ++hour) {
      int band = BandOf(zone, hour, weekend);
      float length = gConfig.zones[zone].tarifDauer[band - 1];
      units.band[weekend][hour] = band;
      units.length[weekend][hour] = std::isfinite(length) && length > 0.0f ? length : 0.0f;
    }
  }
}

[[noreturn]] void MissingUnitLength(int zone, int band) {
  FatalIncompleteZone(zone, "TB_" + std::to_string(zone) + "_TARIFDAUER_" + std::to_string(band));
}

}  // namespace

void PrepareCosting() {
  gZoneIndex = ZoneIndex(gConfig);
  for (int zone = 0; zone < kZoneCount; ++zone) FillHourlyUnits(zone);
}

int FindZone(std::string_view countryCode, std::string_view areaCode) {
  int highestDomestic = gConfig.highestDomesticZone;
  int highestForeign = gConfig.highestForeignZone;
  if (countryCode == gConfig.landesCode.view() || countryCode == "-")
    return gZoneIndex.Find(areaCode, PrefixRange::Domestic).value_or(highestDomestic);
  if (highestForeign <= highestDomestic) return highestDomestic;
  return gZoneIndex.Find(countryCode, PrefixRange::Foreign).value_or(highestForeign);
}

int32_t CountUnits(int zone, int startSecond, int32_t connectSeconds, int weekendOrHoliday) {
  // Single precision on purpose: the unit boundaries of fractional unit lengths fall where the
  // tariff's own arithmetic puts them.
  float position = static_cast<float>(startSecond);
  float remaining = static_cast<float>(connectSeconds);
  const HourlyUnits& hourly = gHourlyUnits[zone];
  const int plan = weekendOrHoliday != 0 ? 1 : 0;
  int32_t units = 0;
  do {
    int hour = position < 86400.0f ? static_cast<int>(position) / 3600 : 24;
    float length = hourly.length[plan][hour];
    if (length == 0.0f) MissingUnitLength(zone, hourly.band[plan][hour]);
    // Every unit that starts before the end of this hour has this length; the position stays
    // below the hour's end exactly as long as its whole seconds do.
    const float hourEnd = static_cast<float>((hour + 1) * 3600);
    do {
      ++units;
      float left = remaining - length;
      if (left == remaining || units == std::numeric_limits<int32_t>::max()) {
        // A unit too short to lower what is left (or a count beyond any real call) would never
        // end the loop: the rest is charged at this length in one step.
        double rest = std::ceil(static_cast<double>(remaining) / length) - 1.0;
        double total = static_cast<double>(units) + (rest > 0.0 ? rest : 0.0);
        return total < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(total)
                                                           : std::numeric_limits<int32_t>::max();
      }
      remaining = left;
      position += length;
      if (position > 86399.0f) {
        position -= 86400.0f;
        break;
      }
    } while (remaining > 0.0f && position < hourEnd);
  } while (remaining > 0.0f);
  return units;
}

void CostCall(CallRecord& call) {
  call.zone = FindZone(call.countryCode.view(), call.areaCode.view());
  call.units = CountUnits(call.zone, SecondOfDay(call.startTime.view()), call.connectSeconds,
                          call.weekendOrHoliday);
}
