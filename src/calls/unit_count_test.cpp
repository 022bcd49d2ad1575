#include "calls/unit_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "support/unit_count_hour_by_hour.h"

namespace {

constexpr int32_t kMaxUnits = std::numeric_limits<int32_t>::max();

TariffZone Zone(std::initializer_list<float> lengths, const char* weekdayPlan, const char* weekendPlan) {
  TariffZone zone;
  int band = 0;
  for (float length : lengths) zone.unitSeconds[band++] = length;
  zone.weekdayBands = weekdayPlan;
  zone.weekendBands = weekendPlan;
  return zone;
}

int Second(int h, int m, int s) { return h * 3600 + m * 60 + s; }

std::string Describe(const TariffZone& zone, int start, int32_t seconds, bool weekend) {
  std::ostringstream text;
  text.precision(9);
  text << "lengths";
  for (float length : zone.unitSeconds) text << " " << length;
  text << " plan " << (weekend ? zone.weekendBands : zone.weekdayBands).view() << " start " << start
       << " seconds " << seconds;
  return text.str();
}

void ExpectSameAsOracle(const TariffZone& zone, int start, int32_t seconds, bool weekend) {
  HourlyUnits table = HourlyUnitsOf(zone);
  UnitCount expected = CountUnitsHourByHour(table, start, seconds, weekend);
  UnitCount counted = CountUnits(table, start, seconds, weekend);
  ASSERT_EQ(counted.missingBand, expected.missingBand) << Describe(zone, start, seconds, weekend);
  if (expected.missingBand == 0) {
    ASSERT_EQ(counted.units, expected.units) << Describe(zone, start, seconds, weekend);
  }
}

constexpr char kWeekday[] = "222222221111111111222222";  // band 1 from 08:00 to 17:59
constexpr char kAllTwo[] = "222222222222222222222222";

TEST(UnitCount, UnitsFollowTheBandInForceAtEachUnit) {
  const TariffZone city = Zone({60.0f, 120.0f}, kWeekday, kAllTwo);
  const TariffZone fern = Zone({22.5f, 45.0f}, kWeekday, kAllTwo);
  struct Case {
    const TariffZone& zone;
    int start;
    int32_t seconds;
    bool weekend;
    int32_t units;
  } const cases[] = {
      {city, Second(10, 0, 0), 0, false, 1},
      {city, Second(10, 0, 0), 60, false, 1},
      {city, Second(10, 0, 0), 61, false, 2},
      {city, Second(17, 59, 0), 180, false, 2},   // 60 s in band 1, then 120 s from 18:00
      {city, Second(23, 59, 30), 150, false, 2},  // the second unit starts at 00:01:30
      {city, Second(10, 0, 0), 61, true, 1},      // weekends are band 2 all day
      {city, Second(10, 0, 0), -5, false, 1},     // a negative duration is one unit
      {fern, Second(10, 0, 0), 45, false, 2},     // 22.5 s units: two end exactly at 45 s
      {fern, Second(10, 0, 0), 46, false, 3},
      {fern, Second(17, 59, 40), 60, false, 2},   // 17:59:40 + 22.5 s lies in hour 18: a 45 s unit
      // A weekday is 10 h of 60 s units and 14 h of 120 s units: 600 + 420 = 1020 units.
      {city, Second(0, 0, 0), 7 * 86400, false, 7 * 1020},
      {city, Second(0, 0, 0), 7 * 86400, true, 7 * 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.zone, c.start, c.seconds, c.weekend));
    HourlyUnits table = HourlyUnitsOf(c.zone);
    EXPECT_EQ(CountUnits(table, c.start, c.seconds, c.weekend).units, c.units);
    EXPECT_EQ(CountUnitsHourByHour(table, c.start, c.seconds, c.weekend).units, c.units);
  }
}

TEST(UnitCount, RoundingOfLongCallsAsTheTariffLoopHasIt) {
  const TariffZone city = Zone({60.0f, 120.0f}, kWeekday, kAllTwo);
  const TariffZone halves = Zone({0.5f}, "111111111111111111111111", "111111111111111111111111");
  HourlyUnits table = HourlyUnitsOf(halves);
  // 0.5 s no longer lowers 2^25 s in single precision: the rest is charged in one step.
  EXPECT_EQ(CountUnits(table, Second(10, 0, 0), 1 << 25, false).units, 1 << 26);
  // Below 2^24 every half second counts: 2^23 s are 2^24 units.
  EXPECT_EQ(CountUnits(table, Second(10, 0, 0), 1 << 23, false).units, 1 << 24);
  // The longest duration the reader gives: 60 s no longer lowers 2^31 s.
  EXPECT_EQ(CountUnits(HourlyUnitsOf(city), Second(10, 0, 0), kMaxUnits, false).units, 35791395);
  // 2^24 s, the garbled "OK 279620:16".
  ExpectSameAsOracle(city, Second(10, 0, 0), 279620 * 60 + 16, false);
  // A unit so short that the rest is charged beyond the int32 limit.
  const TariffZone tiny = Zone({1e-6f}, "111111111111111111111111", "111111111111111111111111");
  EXPECT_EQ(CountUnits(HourlyUnitsOf(tiny), 0, 1 << 20, false).units, kMaxUnits);
}

TEST(UnitCount, AMissingLengthIsReportedWhenAUnitNeedsIt) {
  const TariffZone zone = Zone({60.0f, 0.0f, -1.0f, std::numeric_limits<float>::infinity()},
                               "111111111111111111122222", "333333333333333333334444");
  HourlyUnits table = HourlyUnitsOf(zone);
  EXPECT_EQ(CountUnits(table, Second(10, 0, 0), 3600, false).missingBand, 0);
  EXPECT_EQ(CountUnits(table, Second(10, 0, 0), 9 * 3600 + 1, false).missingBand, 2);  // 19:00
  EXPECT_EQ(CountUnits(table, Second(10, 0, 0), 0, true).missingBand, 3);
  EXPECT_EQ(CountUnits(table, Second(20, 0, 0), 0, true).missingBand, 4);
}

// Where halves of the remaining time's last bit round to the even significand, a day repeats
// only from the same parity at midnight, and only while the exact difference of every unit
// stays inside the binade. Calls that tell when either is overlooked.
TEST(UnitCount, RepeatedDaysRoundAsTheirUnitsWould) {
  // Between 2^25 and 2^26 s a 90 s unit is 22.5 last bits; 28.125 s units flip the parity.
  ExpectSameAsOracle(Zone({90.0f, 28.125f}, "111111111111222222222222", kAllTwo), 25691, 43757681, false);
  // Days repeated down to 2^25 s exactly would round their last unit on the grid above.
  ExpectSameAsOracle(Zone({30.0f, 225.0f, 9.0f, 5.0f, 3.0f}, "112233445511223344551122", kAllTwo), 28227,
                     39016166, false);
}

// The exponent of a length's lowest set bit: the remaining time rounds this length once its
// last significand bit is coarser, and halves it round in the binade where it is twice as coarse.
int LowestBitExponent(float length) {
  int exponent = 0;
  auto significand = static_cast<int64_t>(std::ldexp(std::frexp(length, &exponent), 24));
  exponent -= 24;
  for (; significand % 2 == 0; significand /= 2) ++exponent;
  return exponent;
}

// Random zones and calls against the oracle. Each unit the oracle counts lowers the remaining
// time by at least half the shortest length, unless the first unit already ends its loop; the
// durations are drawn so that the oracle's work stays below kOracleUnits. A third of them lie
// where one of the zone's lengths starts to round against the remaining time.
TEST(UnitCount, AsTheOracleCountsForRandomZonesAndCalls) {
  constexpr double kOracleUnits = 1 << 19;
  std::mt19937_64 random(1703);
  auto pick = [&](uint64_t n) { return random() % n; };
  auto logUniform = [&](double high) { return std::exp(std::uniform_real_distribution<double>(0.0, std::log(high))(random)); };
  const float kFractional[] = {0.1f, 22.5f, 7.0f, 13.3f, 7.2f, 3.6f, 11.5f, 0.25f, 12.5f, 1.5f};
  auto length = [&]() -> float {
    switch (pick(7)) {
      case 0: return static_cast<float>(1 + pick(300));     // whole seconds
      case 1: return static_cast<float>(pick(300)) + 0.5f;  // half seconds
      case 2: return kFractional[pick(std::size(kFractional))];
      case 3: return static_cast<float>(logUniform(5000.0) / 20.0);
      case 4: return static_cast<float>(86400 + pick(400000));  // longer than a day
      // 6 to 14 significant bits: halves of the last bit of the remaining time (or of the
      // position) come up within durations the oracle can count.
      case 5: return std::ldexp(static_cast<float>(32 + 2 * pick(8176) + 1), -1 - static_cast<int>(pick(10)));
      default: return static_cast<float>(5 * (1 + pick(60)));
    }
  };
  auto plan = [&]() {
    static const char* const kPlans[] = {"445553333111222222333444", "111111111111111111111111",
                                         "222222221111111111222222", "123451234512345123451234",
                                         "222222222222222222222222"};
    if (pick(2) == 0) return std::string(kPlans[pick(std::size(kPlans))]);
    std::string text(24, '1');
    for (char& digit : text) digit = static_cast<char>('1' + pick(5));  // a change every hour
    return text;
  };
  for (int round = 0; round < 800; ++round) {
    TariffZone zone = Zone({}, plan().c_str(), plan().c_str());
    for (float& l : zone.unitSeconds) l = length();
    if (round % 4 == 1) std::fill(std::begin(zone.unitSeconds), std::end(zone.unitSeconds), zone.unitSeconds[0]);
    if (round % 25 == 7) zone.unitSeconds[pick(5)] = 0.0f;  // a band without a length
    const HourlyUnits table = HourlyUnitsOf(zone);
    float shortest = *std::min_element(std::begin(zone.unitSeconds), std::end(zone.unitSeconds));
    double affordable = kOracleUnits * std::max(shortest, 0.05f) / 2.0;
    for (int call = 0; call < 10; ++call) {
      int start = pick(4) == 0 ? 86399 - static_cast<int>(pick(3)) : static_cast<int>(pick(86400));
      bool weekend = pick(2) == 0;
      auto seconds = static_cast<int32_t>(logUniform(double{kMaxUnits}));
      float first = table.plan[weekend].length[start / 3600];
      bool firstUnitEnds = static_cast<float>(seconds) - first == static_cast<float>(seconds);
      if (seconds > affordable && !firstUnitEnds) seconds = static_cast<int32_t>(logUniform(affordable));
      float rounding = zone.unitSeconds[pick(5)];
      if (call % 3 == 0 && rounding > 0.0f) {
        double low = std::ldexp(1.0, LowestBitExponent(rounding) + 22);
        double high = std::min({affordable, 8 * low, double{kMaxUnits}});
        if (low < high) seconds = static_cast<int32_t>(std::uniform_real_distribution<double>(low, high)(random));
      }
      ExpectSameAsOracle(zone, start, seconds, weekend);
    }
  }
}

// Short calls, the most common ones, against the oracle: starts where a stretch of one length
// or the day ends, durations at and around whole multiples of the length, lengths on the grid of
// 2^-7 s and off it, and lengths whose remaining times leave the floats' exact range.
TEST(UnitCount, ShortCallsAsTheOracleCounts) {
  std::mt19937_64 random(2203);
  auto pick = [&](uint64_t n) { return random() % n; };
  const float kLengths[] = {60.0f, 90.0f, 13.5f, 21.5f, 11.5f, 12.5f, 4.5f, 7.2f, 3.6f, 0.1f, 0.25f,
                            1.0f / 128, 3.0f + 1.0f / 128, 3600.0f, 86399.0f, 70000.0078125f};
  for (int round = 0; round < 400; ++round) {
    TariffZone zone = Zone({}, "", "");
    for (float& l : zone.unitSeconds) l = kLengths[pick(std::size(kLengths))];
    std::string plans[2] = {std::string(24, '1'), std::string(24, '1')};
    for (std::string& plan : plans) {
      for (size_t hour = 0; hour < plan.size(); hour += 1 + pick(6)) {
        std::fill(plan.begin() + static_cast<int>(hour), plan.end(), static_cast<char>('1' + pick(5)));
      }
    }
    zone.weekdayBands = plans[0].c_str();
    zone.weekendBands = plans[1].c_str();
    const HourlyUnits table = HourlyUnitsOf(zone);
    // The oracle counts every unit.
    float shortest = *std::min_element(std::begin(zone.unitSeconds), std::end(zone.unitSeconds));
    auto affordable = static_cast<int32_t>(std::min(200000.0f, 40000 * shortest));
    for (int call = 0; call < 20; ++call) {
      bool weekend = pick(2) == 0;
      int start = static_cast<int>(pick(86400));
      if (call % 3 == 1) start = static_cast<int>(3600 * (1 + pick(24)) - 1 - pick(100));
      if (call % 5 == 2) start = 86399 - static_cast<int>(pick(100));
      float length = table.plan[weekend].length[start / 3600];
      auto units = static_cast<int32_t>(pick(4000));
      auto seconds = static_cast<int32_t>(std::min(double{1 << 24}, std::round(units * double{length})));
      if (call % 2 == 0) seconds += static_cast<int32_t>(pick(5)) - 2;
      if (call % 7 == 3) seconds = (1 << 17) + static_cast<int32_t>(pick(9)) - 4;
      seconds = std::min(seconds, affordable);
      ExpectSameAsOracle(zone, start, seconds, weekend);
    }
  }
}

}  // namespace
