#include "calls/call_cost.h"

#include <string>

#include "calls/time_file_line.h"
#include "calls/unit_count.h"
#include "calls/zone_index.h"
#include "config/config.h"
#include "run/fatal_error.h"

namespace {

ZoneIndex gZoneIndex;

// Every zone's unit lengths hour by hour, as PrepareCosting last built them.
HourlyUnits gHourlyUnits[kZoneCount];

[[noreturn]] void MissingUnitLength(int zone, int band) {
  FatalIncompleteZone(zone, "TB_" + std::to_string(zone) + "_TARIFDAUER_" + std::to_string(band));
}

}  // namespace

void PrepareCosting() {
  gZoneIndex = ZoneIndex(gConfig);
  for (int zone = 0; zone < kZoneCount; ++zone) gHourlyUnits[zone] = HourlyUnitsOf(gConfig.zones[zone]);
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
  UnitCount count = CountUnits(gHourlyUnits[zone], startSecond, connectSeconds, weekendOrHoliday != 0);
  if (count.missingBand != 0) MissingUnitLength(zone, count.missingBand);
  return count.units;
}

void CostCall(CallRecord& call) {
  call.zone = FindZone(call.countryCode.view(), call.areaCode.view());
  call.units = CountUnits(call.zone, SecondOfDay(call.startTime.view()), call.connectSeconds,
                          call.weekendOrHoliday);
}
