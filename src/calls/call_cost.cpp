/*
 * Costs calls in two stages: the configuration is first turned into lookup tables, then each call
 * gets a zone from its codes and its connection time is counted against that zone's hourly table.
 * The zone must come first, since it selects the table. A missing band travels back as a plain
 * number.
 */
#include "calls/call_cost.h"

#include <string>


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
  // No foreign zones are configured above the domestic ones, so a call abroad falls into the
  // highest domestic zone.
  if (highestForeign <= highestDomestic) return highestDomestic;
  return tables.zoneIndex.Find(countryCode, PrefixRange::Foreign).value_or(highestForeign);
}

}  // namespace

int CostCall(const CostTables& tables, CallRecord& call) {
  call.zone = ZoneOf(tables, call);
  UnitCount count = CountUnits(tables.hourly[call.zone], call.startSecond, call.connectSeconds, call.weekendOrHoliday != 0);
  // On a missing band the zone is already set but units keep their earlier value, so callers must
  // check the result.
  if (count.missingBand == 0) call.units = count.units;
  return count.missingBand;
}

int ZoneOf(const CostTables& tables, const CallRecord& call) {
  return ZoneOfCodes(tables, CodeKeyOf(call.countryCode), CodeKeyOf(call.areaCode));
}

Fatal MissingBandFatal(int zone, int band) {
  return IncompleteZoneFatal(zone, "TB_" + std::to_string(zone) + "_TARIFDAUER_" + std::to_string(band));
}
