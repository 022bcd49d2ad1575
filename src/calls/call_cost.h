// The cost of a call: its tariff zone from the dialled country or area code, and the charge units
// that its connection time is cut into, each unit as long as its zone's time band says at the
// moment the unit starts.
#pragma once

#include <cstdint>
#include <string_view>

#include "calls/call_record.h"

// Indexes the prefixes and unit lengths of gConfig for FindZone and CountUnits. Called once the
// configuration is complete and before the first call is costed; both answer from the tables
// built last.
void PrepareCosting();

// The zone 0 to 9 of a call with these codes.
int FindZone(std::string_view countryCode, std::string_view areaCode);
// The units of a call in zone that starts startSecond seconds after midnight; at least 1.
int32_t CountUnits(int zone, int startSecond, int32_t connectSeconds, int weekendOrHoliday);
// Sets the call's zone and units.
void CostCall(CallRecord& call);
