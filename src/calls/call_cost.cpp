#include "calls/call_cost.h"

#include <string>

#include "calls/time_file_line.h"

CostTables PrepareCosting(const Config& config) {
  CostTables tables;
  tables.ownCountryCode = CodeKeyOf(config.countryCode.view());
  tables.highestDomesticZone = config.highestDomesticZone;
  tables.highestForeignZone = config.highestForeignZone;
  tables.zoneIndex = ZoneIndex(config);
  for (int zone = 0; zone < kZoneCount; ++zone) tables.hourly[zone] = HourlyUnitsOf(config.zones[zone]);
  return tables;
}

namespace {

// The zone of codes as CodeKeyOf gives them.
int ZoneOfCodes(const CostTables& tables, uint64_t countryCode, uint64_t areaCode) {
  constexpr uint64_t kNoCountry = CodeKeyOf(std::string_view("-"));
  int highestDomestic = tables.highestDomesticZone;
  int highestForeign = tables.highestForeignZone;
  if (countryCode == tables.ownCountryCode || countryCode == kNoCountry)
    return tables.zoneIndex.Find(areaCode, PrefixRange::Domestic).value_or(highestDomestic);
  if (highestForeign <= highestDomestic) return highestDomestic;
  return tables.zoneIndex.Find(countryCode, PrefixRange::Foreign).value_or(highestForeign);
}

}  // namespace

Status CostCall(const CostTables& tables, CallRecord& call) {
  PutZone(tables, call);
  return PutUnits(tables, call);
}

void PutZone(const CostTables& tables, CallRecord& call) {
  call.zone = ZoneOfCodes(tables, CodeKeyOf(call.countryCode), CodeKeyOf(call.areaCode));
}

Status PutUnits(const CostTables& tables, CallRecord& call) {
  UnitCount count = CountUnits(tables.hourly[call.zone], call.startSecond, call.connectSeconds, call.weekendOrHoliday != 0);
  if (count.missingBand != 0)
    return IncompleteZoneFatal(call.zone, "TB_" + std::to_string(call.zone) + "_TARIFDAUER_" +
                                              std::to_string(count.missingBand));
  call.units = count.units;
  return {};
}
