// The cost of a call: its tariff zone from the dialled country or area code, and the charge units
// that its connection time is cut into, each unit as long as its zone's time band says at the
// moment the unit starts.
#pragma once

#include <cstdint>
#include <string_view>

#include "calls/call_record.h"
#include "calls/zone_index.h"
#include "config/config.h"
#include "util/field.h"
#include "vocabulary/fatal.h"

// The unit length of every hour of a zone, for weekdays [0] and weekends and holidays [1], with
// the band it comes from. Hour 24 stands for any position past the day (a unit longer than a
// day), where the band plan has no digit and band 1 applies. A length that is not a positive
// finite number is kept as 0.
struct HourlyUnits {
  float length[2][25];
  int band[2][25];
};

// What the costing needs of the configuration, indexed once per run so that every call is costed
// in constant time.
struct CostTables {
  Field<5> landesCode;
  int highestDomesticZone = 0;
  int highestForeignZone = 0;
  ZoneIndex zoneIndex;
  HourlyUnits hourly[kZoneCount];
};

// Builds the tables from a complete configuration, before the first call is costed.
CostTables PrepareCosting(const Config& config);

// The zone 0 to 9 of a call with these codes.
int FindZone(const CostTables& tables, std::string_view countryCode, std::string_view areaCode);

// The units of a call, at least 1; or, when a unit needs a band without a usable unit length,
// that band (units then mean nothing).
struct UnitCount {
  int32_t units = 0;
  int missingBand = 0;
};
// The units of a call in zone that starts startSecond seconds after midnight.
UnitCount CountUnits(const CostTables& tables, int zone, int startSecond, int32_t connectSeconds,
                     int weekendOrHoliday);

// Sets the call's zone and units; fatal error 3 for a band without a unit length.
Status CostCall(const CostTables& tables, CallRecord& call);
