#include "config/tariff_tables.h"

#include <cmath>

#include "util/text/text.h"

namespace {

constexpr int kBands = 5;
constexpr int kHoursPerDay = 24;

// "TB_<zone>_<name>", with "_<band>" behind it for a band's unit length.
std::string ZoneKey(int zone, std::string_view name, int band = 0) {
  std::string key = "TB_";
  key += std::to_string(zone);
  key += '_';
  key += name;
  if (band > 0) {
    key += '_';
    key += std::to_string(band);
  }
  return key;
}

// day * 100 + month for a text of the form dd.mm (digits), else -1.
int DigitDateKey(std::string_view text) {
  auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (text.size() != 5 || text[2] != '.' || !digit(0) || !digit(1) || !digit(3) || !digit(4))
    return -1;
  return ((text[0] - '0') * 10 + (text[1] - '0')) * 100 + (text[3] - '0') * 10 + (text[4] - '0');
}

void FindHighestZones(Config& config) {
  config.highestDomesticZone = 0;
  config.highestForeignZone = 0;
  for (int z = 0; z <= config.highestTariffLineZone; ++z) {
    bool foreign = config.zones[z].foreign == 1;
    if (!foreign && z > config.highestDomesticZone) config.highestDomesticZone = static_cast<uint8_t>(z);
    if (foreign && z > config.highestForeignZone) config.highestForeignZone = static_cast<uint8_t>(z);
  }
}

void FillHolidayLookup(Config& config) {
  config.holidayDates.reset();
  for (int i = 1; i <= config.holidayCount; ++i) {
    int key = DigitDateKey(config.holidays[i]);
    if (key >= 0) config.holidayDates.set(static_cast<size_t>(key));
  }
}

bool CostingCanChoose(const Config& config, int z) {
  int domestic = config.highestDomesticZone;
  int foreign = config.highestForeignZone;
  int searched = foreign > domestic ? foreign : domestic;
  return (z <= searched && config.zones[z].prefixCount > 0) || z == domestic ||
         (foreign > domestic && z == foreign);
}

// 24 band digits "1" to "5", one per hour; characters behind the 24th are not used.
bool IsCompletePlan(std::string_view plan) {
  if (plan.size() < kHoursPerDay) return false;
  for (int hour = 0; hour < kHoursPerDay; ++hour)
    if (plan[hour] < '1' || plan[hour] > '5') return false;
  return true;
}

std::optional<IncompleteZone> ZoneProblem(const TariffZone& zone, int z) {
  if (!IsCompletePlan(zone.weekdayBands)) return IncompleteZone{z, ZoneKey(z, "WOCHENSTRUCT")};
  if (!IsCompletePlan(zone.weekendBands)) return IncompleteZone{z, ZoneKey(z, "WOCHENENDSTRUCT")};
  bool used[kBands] = {};
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    used[zone.weekdayBands.text[hour] - '1'] = true;
    used[zone.weekendBands.text[hour] - '1'] = true;
  }
  for (int band = 1; band <= kBands; ++band) {
    float length = zone.unitSeconds[band - 1];
    // A unit must move the costing on, or counting the units of a call would never end.
    if (used[band - 1] && !(std::isfinite(length) && length > 0.0f))
      return IncompleteZone{z, ZoneKey(z, "TARIFDAUER", band)};
  }
  return std::nullopt;
}

}  // namespace

void NoteTariffLine(Config& config, std::string_view line) {
  if (EqualsUpper(SubString(line, 0, 3), "TB_")) {
    // The two characters behind "TB_" give the number: TB_7_NAME and TB_07_NAME both name zone
    // 7, but only the plain form is a key.
    int64_t number = DecimalPrefix(SubString(line, 3, 2));
    if (number < 0 || number >= kZoneCount) return;  // no such zone in the table
    config.tariffDefined = true;
    if (number > config.highestTariffLineZone) config.highestTariffLineZone = static_cast<uint8_t>(number);
  } else if (EqualsUpper(SubString(line, 0, 11), "VORWAHL_TB_")) {
    config.tariffDefined = true;
  }
}

std::optional<std::string_view> OwnCountryDigits(std::string_view value) {
  if (value.starts_with('+')) value.remove_prefix(1);
  else if (value.starts_with("00")) value.remove_prefix(2);
  if (value.ends_with('-')) value.remove_suffix(1);
  bool digits = !value.empty() && value.size() <= 3 && value.find_first_not_of("0123456789") == std::string_view::npos;
  // No country code begins with 0: 049 is not plainly 49.
  if (!digits || value[0] == '0') return std::nullopt;
  return value;
}

void FinishTariffTables(Config& config) {
  FindHighestZones(config);
  FillHolidayLookup(config);
}

bool IsHoliday(const Config& config, std::string_view date) {
  std::string_view day_month = SubString(date, 0, 5);
  int key = DigitDateKey(day_month);
  if (key >= 0) return config.holidayDates.test(static_cast<size_t>(key));
  // Only a date whose day is not two digits gets here; it can equal only a holiday written
  // the same odd way.
  for (int i = 1; i <= config.holidayCount; ++i)
    if (config.holidays[i] == day_month) return true;
  return false;
}

std::optional<IncompleteZone> FirstIncompleteZone(const Config& config) {
  std::vector<IncompleteZone> problems = IncompleteZones(config);
  if (problems.empty()) return std::nullopt;
  return problems.front();
}

std::vector<IncompleteZone> IncompleteZones(const Config& config) {
  // Without any tariff line there is nothing to check: such a file still serves INFO, the usage
  // pages and runs without calls; a call costed without a tariff is refused by the costing.
  std::vector<IncompleteZone> problems;
  if (!config.tariffDefined) return problems;
  for (int z = 0; z < kZoneCount; ++z) {
    if (!CostingCanChoose(config, z)) continue;
    if (auto problem = ZoneProblem(config.zones[z], z)) problems.push_back(*problem);
  }
  return problems;
}
