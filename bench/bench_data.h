// Benchmark data: a configuration with a realistic tariff of ten zones and some thousand
// prefixes, and time files in the shapes the mailer writes, both made from a seed so that every
// run measures the same bytes.
#pragma once

#include <cstdint>
#include <string>

// Writes dir/Zalvaris.cfg (one time file, xenia/line1.tim; reports into dir/reports) and the
// time file with the given number of lines, dated from 1995 to 1997.
void WriteBenchData(const std::string& dir, long lines, uint64_t seed);
