// Benchmark data: a configuration with a realistic tariff of ten zones and some thousand
// prefixes, and time files in the shapes the mailer writes, both made from a seed so that every
// run measures the same bytes.
#pragma once

#include <cstdint>
#include <string>

struct BenchZone {
  const char* name;
  float lengths[5];  // bands 1 to 5
};

// The 1996 Telekom unit lengths of the time, one zone per distance, all with the same band plans.
inline constexpr BenchZone kBenchZones[10] = {
    {"City", {90, 90, 150, 240, 240}},      {"Region50", {26, 30, 45, 60, 120}},
    {"Region200", {12, 13.5f, 21.5f, 30, 120}}, {"Fern", {11.5f, 12.5f, 20, 25, 120}},
    {"Mobil", {8, 8, 12, 12, 20}},          {"Sonderdienste", {60, 60, 60, 60, 60}},
    {"Nachbarlaender", {10, 10, 12, 12, 12}}, {"Europa", {7.2f, 7.2f, 8, 8, 8}},
    {"Welt1", {4.5f, 4.5f, 5, 5, 5}},       {"Welt2", {3, 3, 3.6f, 3.6f, 3.6f}},
};
inline constexpr char kBenchWeekdayPlan[] = "445553333111222222333444";
inline constexpr char kBenchWeekendPlan[] = "444443333333333333333444";

// Writes dir/Zalvaris.cfg (one time file, xenia/line1.tim; reports into dir/reports) and the
// time file with the given number of lines, dated from 1995 to 1997.
void WriteBenchData(const std::string& dir, long lines, uint64_t seed);
