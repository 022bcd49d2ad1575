// The unit count on calls of absurd length: a time file of a million lines (unless given), each
// call lasting more than 100,000 minutes and up to the 2^31 - 1 seconds the reader accepts, in
// the ten zones of the bench tariff, read and parsed as the program does and then costed through
// CountUnits. Prints the time per line for CountUnits, and on a sample of the lines for the
// hour-by-hour count it replaced, and checks that both give the same units.
//
//   zal_unit_count_bench <data directory> [lines]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "calls/line_reader.h"
#include "calls/time_file_line.h"
#include "calls/unit_count.h"
#include "calls/unit_count_hour_by_hour.h"

namespace {

constexpr long kSampleEvery = 1000;

struct Call {
  int zone;
  int startSecond;
  int32_t connectSeconds;
  bool weekendOrHoliday;
};

// Calls from 1995 to 1997 into area codes 0200 to 0209, the last digit naming the zone.
void WriteLongCalls(const std::string& path, long lines) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::mt19937_64 random(19960318);
  std::uniform_real_distribution<double> logMinutes(std::log(100001.0), std::log(35791394.0));
  std::ofstream out(path, std::ios::binary);
  char line[120];
  for (long i = 0; i < lines; ++i) {
    auto minutes = static_cast<long>(std::exp(logMinutes(random)));
    std::snprintf(line, sizeof line, "%02d %s %d %02d:%02d:%02d  Mailed +49-20%d-%d (2:240/1) OK %ld:%02d min.\n",
                  static_cast<int>(1 + random() % 28), kMonths[random() % 12], static_cast<int>(1995 + random() % 3),
                  static_cast<int>(random() % 24), static_cast<int>(random() % 60), static_cast<int>(random() % 60),
                  static_cast<int>(random() % 10), static_cast<int>(10000 + random() % 90000), minutes,
                  static_cast<int>(random() % 60));
    out << line;
  }
}

std::vector<Call> ReadCalls(const std::string& path) {
  std::vector<Call> calls;
  int fd = open(path.c_str(), O_RDONLY);
  LineReader reader(fd);
  std::string_view line;
  while (reader.Next(line) == LineReader::Result::Line) {
    CallRecord record = ParseTimeFileLine(line);
    calls.push_back({record.areaCode.view().back() - '0', SecondOfDay(record.startTime.view()),
                     record.connectSeconds, record.weekendOrHoliday != 0});
  }
  close(fd);
  return calls;
}

HourlyUnits UnitsOf(const BenchZone& benchZone) {
  TariffZone zone;
  for (int band = 0; band < 5; ++band) zone.tarifDauer[band] = benchZone.lengths[band];
  zone.wochenStruct = kBenchWeekdayPlan;
  zone.wochenendStruct = kBenchWeekendPlan;
  return HourlyUnitsOf(zone);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zal_unit_count_bench <data directory> [lines]\n");
    return 2;
  }
  long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
  std::filesystem::create_directories(argv[1]);
  std::string path = std::string(argv[1]) + "/long-calls.tim";
  WriteLongCalls(path, lines);
  std::vector<Call> calls = ReadCalls(path);
  std::vector<HourlyUnits> tables;
  for (const BenchZone& zone : kBenchZones) tables.push_back(UnitsOf(zone));

  std::vector<int32_t> units(calls.size());
  double slowest = 0.0;
  auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    auto before = std::chrono::steady_clock::now();
    units[i] = CountUnits(tables[c.zone], c.startSecond, c.connectSeconds, c.weekendOrHoliday).units;
    slowest = std::max(slowest, Seconds(before));
  }
  double counted = Seconds(start);

  long sampled = 0, differing = 0;
  start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < calls.size(); i += kSampleEvery, ++sampled) {
    const Call& c = calls[i];
    if (CountUnitsHourByHour(tables[c.zone], c.startSecond, c.connectSeconds, c.weekendOrHoliday).units != units[i])
      ++differing;
  }
  double reference = Seconds(start);

  std::printf("%zu calls of 100,000 minutes and more\n", calls.size());
  std::printf("  CountUnits            %10.3f us per line (slowest line %.1f us), %.2f s in all\n",
              counted * 1e6 / static_cast<double>(calls.size()), slowest * 1e6, counted);
  std::printf("  hour by hour          %10.3f us per line (on every %ldth line)\n",
              reference * 1e6 / static_cast<double>(sampled), kSampleEvery);
  std::printf("  different unit counts %ld of %ld sampled lines\n", differing, sampled);
  return differing == 0 ? 0 : 1;
}
