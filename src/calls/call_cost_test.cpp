/*
 * Checks how a call is charged in units and which zone it falls in, with worked cases on a fixed
 * tariff and with random tariffs held against plain reference loops. The fixture builds a
 * configuration and its costing tables for each test; a test that edits the configuration calls
 * Reindex before it counts, since the tables are worked out beforehand. UnitByUnit and
 * OrderedSearch restate the rules in their simplest form, and the costing code must give exactly
 * what they give.
 */
#include "calls/call_cost.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/tariff_fixture.h"
#include "calls/time_file_line.h"
#include "calls/zone_index.h"
#include "support/parse_line.h"

namespace {

// The zone that costing gives a call with these codes.
int ZoneOfCall(const CostTables& tables, std::string_view countryCode, std::string_view areaCode) {
  CallRecord call;
  call.countryCode = countryCode;
  call.areaCode = areaCode;
  return ZoneOf(tables, call);
}

class CallCostTest : public ::testing::Test {
 protected:
  // Indexes the configuration again after a test changed it.
  void Reindex() { tables = PrepareCosting(*config); }
  int32_t Units(int zone, int start, int32_t seconds, int weekend) const {
    return CountUnits(tables.hourly[zone], start, seconds, weekend != 0).units;
  }
  int Zone(std::string_view countryCode, std::string_view areaCode) const {
    return ZoneOfCall(tables, countryCode, areaCode);
  }

  // Declared before tables because members are initialised in this order and PrepareCosting reads
  // it.
  std::unique_ptr<Config> config = TestTariff();
  CostTables tables = PrepareCosting(*config);
};

int Second(int h, int m, int s) { return h * 3600 + m * 60 + s; }

TEST_F(CallCostTest, UnitsFollowTheBandInForceAtEachUnit) {
  // A unit is charged when it begins: 0 s costs 1 unit, and 61 s at 60 s a unit costs 2.
  struct Case {
    int zone;
    int start;
    int seconds;
    int weekend;
    int units;
  } const cases[] = {
      {0, Second(10, 0, 0), 0, 0, 1},
      {0, Second(10, 0, 0), 60, 0, 1},
      {0, Second(10, 0, 0), 61, 0, 2},
      {0, Second(17, 59, 0), 180, 0, 2},    // 60 s in band 1, then 120 s from 18:00 in band 2
      {0, Second(23, 59, 30), 150, 0, 2},   // the second unit starts at 00:01:30
      {0, Second(7, 59, 0), 180, 0, 2},     // 120 s of band 2 reach 08:01:00, then 60 s
      {0, Second(10, 0, 0), 61, 1, 1},      // weekends are band 2 all day
      {2, Second(10, 0, 0), 45, 0, 2},      // 22.5 s units: two end exactly at 45 s
      {2, Second(10, 0, 0), 46, 0, 3},
      {2, Second(17, 59, 40), 60, 0, 2},    // 17:59:40 + 22.5 s lies in hour 18: a 45 s unit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " start " << c.start << " seconds " << c.seconds);
    EXPECT_EQ(Units(c.zone, c.start, c.seconds, c.weekend), c.units);
  }
}

TEST_F(CallCostTest, ZoneFromCountryOrAreaCode) {
  // With the own country code or "-" the area code is looked up; otherwise the country code alone
  // decides, so "43-" gives zone 3 although "0241" is a prefix of zone 0.
  struct Case {
    const char* countryCode;
    const char* areaCode;
    int zone;
  } const cases[] = {
      {"49-", "0241", 0}, {"-", "030", 1},
      {"49-", "089", 1},    // listed in zones 1 and 2: the lower zone
      {"49-", "0228", 2},
      {"49-", "0999", 2},   // no zone lists it: the highest domestic zone
      {"49-", "0241x", 2},  // prefixes compare as whole texts
      {"43-", "0241", 3}, {"1-", "030", 4},
      {"99-", "0241", 4},   // no zone lists it: the highest foreign zone
  };
  for (const Case& c : cases)
    EXPECT_EQ(Zone(c.countryCode, c.areaCode), c.zone) << c.countryCode << " " << c.areaCode;
}

TEST_F(CallCostTest, WithoutForeignZonesForeignCallsGoToTheHighestDomesticZone) {
  config->zones[3].foreign = 0;
  config->zones[4].foreign = 0;
  FinishTariffTables(*config);
  Reindex();
  EXPECT_EQ(config->highestForeignZone, 0);
  // With no foreign zone above the domestic ones no prefix is searched: "43-" is still listed in
  // zone 3, yet the call goes to zone 4.
  EXPECT_EQ(Zone("43-", "0241"), 4);
  EXPECT_EQ(Zone("99-", "0241"), 4);
  EXPECT_EQ(Zone("49-", "0241"), 0);
}

TEST_F(CallCostTest, CostCallOnHolidaysAndAcrossMidnight) {
  // The same 61 s cost 2 units of 60 s on the Monday but 1 unit of 120 s on the holiday a day
  // later; 45 s on a Saturday fit one 45 s unit of band 2.
  struct Case {
    const char* line;
    int zone;
    int units;
  } const cases[] = {
      {"23 Dec 1996 10:01:11  Mailed +49-241-1 (1:2/3) OK 1:01 min.", 0, 2},  // a Monday
      {"24 Dec 1996 10:01:11  Mailed +49-241-1 (1:2/3) OK 1:01 min.", 0, 1},  // a holiday
      {"13 Jan 1996 00:00:30  Mailed +49-2421-1 (1:2/3) OK 0:45 min.", 2, 1},
      {"08 Jan 1996 10:10:10  Mailed +1-212-555 (1:2/3) FAIL 0:50 min.", 4, 9},
  };
  for (const Case& c : cases) {
    CallRecord call = ParseTimeFileLine(*config, c.line);
    // 0 means that every band the call needed had a unit length; otherwise the result is the
    // number of the band without one.
    ASSERT_EQ(CostCall(tables, call), 0);
    EXPECT_EQ(call.zone, c.zone) << c.line;
    EXPECT_EQ(call.units, c.units) << c.line;
  }
}

TEST_F(CallCostTest, AUnitTooShortToCountEndsTheLoop) {
  // Just below 2^25 single-precision numbers lie 2 apart, so 2^25 - 0.5 rounds back to 2^25 and a
  // loop that only subtracts would never end. The expected 2^26 is 2^25 divided by 0.5.
  config->zones[0].unitSeconds[0] = 0.5f;
  Reindex();
  // 0.5 s no longer lowers 2^25 s in single precision: the rest is charged in one step.
  EXPECT_EQ(Units(0, Second(10, 0, 0), 1 << 25, 0), 1 << 26);
}

TEST_F(CallCostTest, ABandWithoutUnitLengthIsFatalErrorThree) {
  config->zones[0].unitSeconds[0] = 0.0f;
  Reindex();
  CallRecord call = ParseTimeFileLine(*config, "08 Jan 1996 10:01:11  Mailed +49-241-1 (1:2/3) OK 1:01 min.");
  int missingBand = CostCall(tables, call);
  ASSERT_EQ(missingBand, 1);
  Fatal fatal = MissingBandFatal(call.zone, missingBand);
  EXPECT_EQ(fatal.code, 3);
  EXPECT_EQ(fatal.zone, 0);
  EXPECT_EQ(fatal.detail, "TB_0_TARIFDAUER_1");
}

// The unit loop as the tariff defines it, one unit at a time.
int UnitByUnit(const TariffZone& zone, int startSecond, int32_t connectSeconds, int weekendOrHoliday) {
  float position = static_cast<float>(startSecond);
  float remaining = static_cast<float>(connectSeconds);
  int units = 0;
  do {
    ++units;
    // The band at a unit's start sets the length of the whole unit, even when the unit runs into
    // an hour of another band.
    int band = BandOf(zone, static_cast<int>(position) / 3600, weekendOrHoliday != 0);
    float length = zone.unitSeconds[band - 1];
    position += length;
    remaining -= length;
    // Positions within the last second of the day already wrap: 86399.5 becomes -0.5, which the
    // cast above cuts to 0, so the next unit takes the band of hour 0.
    if (position > 86399.0) position -= 86400.0;
  } while (remaining > 0.0f);
  return units;
}

TEST_F(CallCostTest, UnitsAsCountedOneByOne) {
  std::mt19937 random(1703);
  const char* plans[] = {"445553333111222222333444", "123451234512345123451234", kWeekdayPlan};
  for (int round = 0; round < 200; ++round) {
    TariffZone& zone = config->zones[1];
    // Sixteenths from 0.0625 to 250 s stay exact in single precision at these sizes, so no
    // rounding blurs the comparison.
    for (float& length : zone.unitSeconds) length = static_cast<float>(1 + random() % 4000) / 16.0f;
    zone.weekdayBands = plans[random() % 3];
    zone.weekendBands = plans[random() % 3];
    Reindex();
    for (int call = 0; call < 200; ++call) {
      int start = static_cast<int>(random() % 86400);
      int seconds = static_cast<int>(random() % (call % 10 == 0 ? 200000 : 3000));
      int weekend = static_cast<int>(random() % 2);
      ASSERT_EQ(Units(1, start, seconds, weekend), UnitByUnit(zone, start, seconds, weekend))
          << "start " << start << " seconds " << seconds << " weekend " << weekend;
    }
  }
}

// The ordered search the index stands in for: rising zones, prefixes in their order.
int OrderedSearch(const Config& config, std::string_view countryCode, std::string_view areaCode) {
  int domestic = config.highestDomesticZone, foreign = config.highestForeignZone;
  auto search = [&](int from, int to, std::string_view code, int fallback) {
    for (int z = from; z <= to; ++z)
      for (int i = 0; i < config.zones[z].prefixCount; ++i)
        if (config.zones[z].prefixes[i] == code) return z;
    return fallback;
  };
  if (countryCode == config.countryCode.view() || countryCode == "-")
    return search(0, domestic, areaCode, domestic);
  if (foreign <= domestic) return domestic;
  return search(domestic + 1, foreign, countryCode, foreign);
}

TEST(ZoneIndexTest, GivesTheZoneOfTheOrderedSearch) {
  std::mt19937 random(4711);
  auto code = [&](bool foreign) {
    std::string text(random() % 8, ' ');
    // Four digits and at most seven places make codes repeat within and across zones, and an empty
    // code can occur too.
    for (char& c : text) c = "0123"[random() % 4];
    return foreign ? text + "-" : text;
  };
  for (int round = 0; round < 40; ++round) {
    auto config = std::make_unique<Config>();
    config->countryCode = "49-";
    for (int z = 0; z < kZoneCount; ++z) {
      TariffZone& zone = config->zones[z];
      zone.foreign = random() % 3 == 0;
      zone.prefixCount = static_cast<int32_t>(random() % 60);
      for (int i = 0; i < zone.prefixCount; ++i) zone.prefixes[i] = code(zone.foreign);
    }
    // The highest zones are drawn without regard to the foreign flags, so the index must also
    // agree where the foreign limit lies at or below the domestic one.
    config->highestDomesticZone = static_cast<uint8_t>(random() % kZoneCount);
    config->highestForeignZone = static_cast<uint8_t>(random() % kZoneCount);
    CostTables tables = PrepareCosting(*config);
    for (int query = 0; query < 2000; ++query) {
      std::string country = random() % 2 ? "49-" : code(true);
      std::string area = code(false);
      ASSERT_EQ(ZoneOfCall(tables, country, area), OrderedSearch(*config, country, area))
          << "round " << round << ": " << country << " " << area;
    }
  }
}

}  // namespace
