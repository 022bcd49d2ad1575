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

[[noreturn]] void MissingUnitLength(int zone, int band) {
  FatalIncompleteZone(zone, "TB_" + std::to_string(zone) + "_TARIFDAUER_" + std::to_string(band));
}

}  // namespace

void PrepareCosting() { gZoneIndex = ZoneIndex(gConfig); }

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
  int32_t units = 0;
  const TariffZone& tariff = gConfig.zones[zone];
  do {
    ++units;
    int band = BandOf(zone, static_cast<int>(position) / 3600, weekendOrHoliday);
    float length = tariff.tarifDauer[band - 1];
    if (!(length > 0.0f) || !std::isfinite(length)) MissingUnitLength(zone, band);
    float left = remaining - length;
    if (left == remaining || units == std::numeric_limits<int32_t>::max()) {
      // A unit too short to lower what is left (or a count beyond any real call) would never end
      // the loop: the rest is charged at this length in one step.
      double rest = std::ceil(static_cast<double>(remaining) / length) - 1.0;
      double total = static_cast<double>(units) + (rest > 0.0 ? rest : 0.0);
      return total < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(total)
                                                         : std::numeric_limits<int32_t>::max();
    }
    remaining = left;
    position += length;
    if (position > 86399.0f) position -= 86400.0f;
  } while (remaining > 0.0f);
  return units;
}

void CostCall(CallRecord& call) {
  call.zone = FindZone(call.countryCode.view(), call.areaCode.view());
  call.units = CountUnits(call.zone, SecondOfDay(call.startTime.view()), call.connectSeconds,
                          call.weekendOrHoliday);
}
