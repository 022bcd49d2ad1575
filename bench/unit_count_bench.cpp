// The unit count on calls of absurd length: a time file of a million lines (unless given), each
// call lasting more than 100,000 minutes and up to the 2^31 - 1 seconds the reader accepts, in
// the ten zones of the bench tariff, read and parsed as the program does and then costed through
// CountUnits. Prints the time per line for CountUnits, and on a sample of the lines for the
// hour-by-hour count it replaced, and checks that both give the same units. The time file is
// written once per number of lines into the data directory and reused.
//
//   zal_unit_count_bench <data directory> [lines]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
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
#include "support/unit_count_hour_by_hour.h"
#include "support/parse_line.h"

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
  auto noHolidays = std::make_unique<Config>();  // large: off the stack
  std::vector<Call> calls;
  int fd = open(path.c_str(), O_RDONLY);
  LineReader reader(fd);
  reader.ForEachLine([&](std::string_view line) {
    CallRecord record = ParseTimeFileLine(*noHolidays, line);
    calls.push_back({record.areaCode.view().back() - '0', record.startSecond,
                     record.connectSeconds, record.weekendOrHoliday != 0});
    return true;
  });
  close(fd);
  return calls;
}

HourlyUnits UnitsOf(const BenchZone& benchZone) {
  TariffZone zone;
  for (int band = 0; band < 5; ++band) zone.unitSeconds[band] = benchZone.lengths[band];
  zone.weekdayBands = kBenchWeekdayPlan;
  zone.weekendBands = kBenchWeekendPlan;
  return HourlyUnitsOf(zone);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// On a busy machine a line may have waited for the processor: the slowest lines of the pass are
// timed again, each as its best of five, and the slowest of those is the slowest line. Its time
// is left in times.
size_t SlowestLine(const std::vector<Call>& calls, const std::vector<HourlyUnits>& tables, std::vector<double>& times) {
  std::vector<size_t> lines(calls.size());
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = i;
  size_t candidates = std::min<size_t>(50, lines.size());
  std::partial_sort(lines.begin(), lines.begin() + static_cast<long>(candidates), lines.end(),
                    [&](size_t a, size_t b) { return times[a] > times[b]; });
  size_t slowest = lines[0];
  for (size_t k = 0; k < candidates; ++k) {
    const Call& c = calls[lines[k]];
    for (int repeat = 0; repeat < 5; ++repeat) {
      auto before = std::chrono::steady_clock::now();
      CountUnits(tables[c.zone], c.startSecond, c.connectSeconds, c.weekendOrHoliday);
      times[lines[k]] = std::min(times[lines[k]], Seconds(before));
    }
    if (times[lines[k]] > times[slowest]) slowest = lines[k];
  }
  return slowest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zal_unit_count_bench <data directory> [lines]\n");
    return 2;
  }
  long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
  std::filesystem::create_directories(argv[1]);
  std::string path = std::string(argv[1]) + "/long-calls-" + std::to_string(lines) + ".tim";
  if (!std::filesystem::exists(path)) WriteLongCalls(path, lines);
  std::vector<Call> calls = ReadCalls(path);
  std::vector<HourlyUnits> tables;
  for (const BenchZone& zone : kBenchZones) tables.push_back(UnitsOf(zone));

  std::vector<int32_t> units(calls.size());
  std::vector<double> times(calls.size());
  auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    auto before = std::chrono::steady_clock::now();
    units[i] = CountUnits(tables[c.zone], c.startSecond, c.connectSeconds, c.weekendOrHoliday).units;
    times[i] = Seconds(before);
  }
  double counted = Seconds(start);
  size_t slowestLine = SlowestLine(calls, tables, times);
  long sampled = 0, differing = 0;
  start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < calls.size(); i += kSampleEvery, ++sampled) {
    const Call& c = calls[i];
    if (CountUnitsHourByHour(tables[c.zone], c.startSecond, c.connectSeconds, c.weekendOrHoliday).units != units[i])
      ++differing;
  }
  double reference = Seconds(start);

  std::printf("%zu calls of 100,000 minutes and more\n", calls.size());
  std::printf("  CountUnits            %10.3f us per line, %.2f s in all\n",
              counted * 1e6 / static_cast<double>(calls.size()), counted);
  const Call& slow = calls[slowestLine];
  std::printf("  slowest line          %10.3f us (line %zu, zone %s, %d s)\n", times[slowestLine] * 1e6,
              slowestLine + 1, kBenchZones[slow.zone].name, slow.connectSeconds);
  std::printf("  hour by hour          %10.3f us per line (on every %ldth line)\n",
              reference * 1e6 / static_cast<double>(sampled), kSampleEvery);
  std::printf("  different unit counts %ld of %ld sampled lines\n", differing, sampled);
  return differing == 0 ? 0 : 1;
}
