// A small tariff for the tests of the call-log processing:
//   zone 0 "Ortszone"  (local, prefix 0241)      60 s 08:00-17:59, 120 s otherwise and weekends
//   zone 1 "Regional"  (030 and 089)             30 s / 60 s
//   zone 2 "Fernzone"  (089 again, 0228)         22.5 s / 45 s   highest domestic zone
//   zone 3 "Europa"    (43- and 41-)             12 s / 12 s     foreign
//   zone 4 "Welt"      (1- )                     6 s / 6 s       highest foreign zone
// Holiday: 24.12. Country code 49-.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "calls/call_cost.h"
#include "config/config.h"
#include "config/tariff_tables.h"

inline constexpr char kWeekdayPlan[] = "222222221111111111222222";  // band 1 from 08:00 to 17:59
inline constexpr char kWeekendPlan[] = "222222222222222222222222";

inline void SetTestZone(Config& config, int z, std::string_view name, float band1, float band2,
                        std::initializer_list<std::string_view> prefixes, bool foreign = false) {
  TariffZone& zone = config.zones[z];
  zone.name = name;
  zone.unitSeconds[0] = band1;
  zone.unitSeconds[1] = band2;
  zone.weekdayBands = kWeekdayPlan;
  zone.weekendBands = kWeekendPlan;
  zone.foreign = foreign ? 1 : 0;
  zone.prefixCount = 0;
  for (std::string_view prefix : prefixes) zone.prefixes[zone.prefixCount++] = prefix;
  if (z > config.highestTariffLineZone) config.highestTariffLineZone = static_cast<uint8_t>(z);
}

// A configuration with the tariff above, its tables finished (on the heap: it is large).
inline std::unique_ptr<Config> TestTariff() {
  auto config = std::make_unique<Config>();
  config->countryCode = "49-";
  SetTestZone(*config, 0, "Ortszone", 60.0f, 120.0f, {"0241"});
  SetTestZone(*config, 1, "Regional", 30.0f, 60.0f, {"030", "089"});
  SetTestZone(*config, 2, "Fernzone", 22.5f, 45.0f, {"089", "0228"});
  SetTestZone(*config, 3, "Europa", 12.0f, 12.0f, {"43-", "41-"}, true);
  SetTestZone(*config, 4, "Welt", 6.0f, 6.0f, {"1-"}, true);
  config->holidays[1] = "24.12";
  config->holidayCount = 1;
  FinishTariffTables(*config);
  return config;
}
