#include "calls/call_cost.h"

#include <string>

#include "calls/time_file_line.h"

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

Status CostCall(const CostTables& tables, CallRecord& call) {
  call.zone = FindZone(tables, call.countryCode.view(), call.areaCode.view());
  UnitCount count = CountUnits(tables.hourly[call.zone], call.startSecond, call.connectSeconds, call.weekendOrHoliday != 0);
  if (count.missingBand != 0)
    return IncompleteZoneFatal(call.zone, "TB_" + std::to_string(call.zone) + "_TARIFDAUER_" +
                                              std::to_string(count.missingBand));
  call.units = count.units;
  return {};
}
