#include "calls/call_cost.h"

#include <cmath>
#include <limits>
#include <string>

#include "calls/time_file_line.h"
#include "config/tariff_tables.h"

namespace {

HourlyUnits HourlyUnitsOf(const TariffZone& zone) {
  HourlyUnits units;
  for (int weekend = 0; weekend < 2; ++weekend) {
    for (int hour = 0; hour <= 24; ++hour) {
      int band = BandOf(zone, hour, weekend != 0);
      float length = zone.tarifDauer[band - 1];
      units.band[weekend][hour] = band;
      units.length[weekend][hour] = std::isfinite(length) && length > 0.0f ? length : 0.0f;
    }
  }
  return units;
}

}  // namespace

CostTables PrepareCosting(const Config& config) {
  CostTables tables;
  tables.landesCode = config.landesCode;
  tables.highestDomesticZone = config.highestDomesticZone;
  tables.highestForeignZone = config.highestForeignZone;
  tables.zoneIndex = ZoneIndex(config);
  for (int zone = 0; zone < kZoneCount; ++zone) tables.hourly[zone] = HourlyUnitsOf(config.zones[zone]);
  return tables;
}

int FindZone(const CostTables& tables, std::string_view countryCode, std::string_view areaCode) {
  int highestDomestic = tables.highestDomesticZone;
  int highestForeign = tables.highestForeignZone;
  if (countryCode == tables.landesCode.view() || countryCode == "-")
    return tables.zoneIndex.Find(areaCode, PrefixRange::Domestic).value_or(highestDomestic);
  if (highestForeign <= highestDomestic) return highestDomestic;
  return tables.zoneIndex.Find(countryCode, PrefixRange::Foreign).value_or(highestForeign);
}

UnitCount CountUnits(const CostTables& tables, int zone, int startSecond, int32_t connectSeconds,
                     int weekendOrHoliday) {
  // Single precision on purpose: the unit boundaries of fractional unit lengths fall where the
  // tariff's own arithmetic puts them.
  float position = static_cast<float>(startSecond);
  float remaining = static_cast<float>(connectSeconds);
  const HourlyUnits& hourly = tables.hourly[zone];
  const int plan = weekendOrHoliday != 0 ? 1 : 0;
  int32_t units = 0;
  do {
    int hour = position < 86400.0f ? static_cast<int>(position) / 3600 : 24;
    float length = hourly.length[plan][hour];
    if (length == 0.0f) return {0, hourly.band[plan][hour]};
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
        return {total < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(total)
                                                            : std::numeric_limits<int32_t>::max()};
      }
      remaining = left;
      position += length;
      if (position > 86399.0f) {
        position -= 86400.0f;
        break;
      }
    } while (remaining > 0.0f && position < hourEnd);
  } while (remaining > 0.0f);
  return {units};
}

Status CostCall(const CostTables& tables, CallRecord& call) {
  call.zone = FindZone(tables, call.countryCode.view(), call.areaCode.view());
  UnitCount count =
      CountUnits(tables, call.zone, SecondOfDay(call.startTime.view()), call.connectSeconds, call.weekendOrHoliday);
  if (count.missingBand != 0)
    return IncompleteZoneFatal(call.zone, "TB_" + std::to_string(call.zone) + "_TARIFDAUER_" +
                                              std::to_string(count.missingBand));
  call.units = count.units;
  return {};
}
