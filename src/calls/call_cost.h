// The cost of a call: its tariff zone from the dialled country or area code, and the charge units
// that its connection time is cut into, each unit as long as its zone's time band says at the
// moment the unit starts.
#pragma once

#include <cstdint>

#include "calls/call_record.h"
#include "calls/unit_count.h"
#include "calls/zone_index.h"
#include "config/config.h"
#include "util/field.h"
#include "vocabulary/fatal.h"

// What the costing needs of the configuration, indexed once per run so that every call is costed
// in constant time.
struct CostTables {
  uint64_t ownCountryCode = kLongCode;  // CodeKeyOf the configuration's own country code
  int highestDomesticZone = 0;
  int highestForeignZone = 0;
  ZoneIndex zoneIndex;
  HourlyUnits hourly[kZoneCount];
};

// Builds the tables from a complete configuration, before the first call is costed.
CostTables PrepareCosting(const Config& config);

// Sets the call's zone and units; fatal error 3 for a band without a unit length.
Status CostCall(const CostTables& tables, CallRecord& call);
// The two halves of CostCall, for a reading that does them in different places: the zone first,
// then the units of that zone.
void PutZone(const CostTables& tables, CallRecord& call);
Status PutUnits(const CostTables& tables, CallRecord& call);
