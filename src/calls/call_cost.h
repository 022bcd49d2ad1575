// The cost of a call: its tariff zone from the dialled country or area code, and the charge units
// that its connection time is cut into, each unit as long as its zone's time band says at the
// moment the unit starts.
#pragma once

#include <cstdint>

#include "calls/call_record.h"
#include "calls/unit_count.h"
#include "calls/zone_index.h"
#include "config/config.h"
#include "util/text/field.h"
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

// Sets the call's zone and units. Returns the band whose unit length the call needed but its zone
// lacks (the call's units are then not set), 0 when the call was costed: a small code, so that the
// per-call path carries no Status; MissingBandFatal makes it fatal error 3 where the reading ends.
int CostCall(const CostTables& tables, CallRecord& call);
// The zone of the call's country code and area code.
int ZoneOf(const CostTables& tables, const CallRecord& call);
Fatal MissingBandFatal(int zone, int band);
