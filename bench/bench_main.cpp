// make bench: run time and peak memory of zalvaris for a day report and a year report over time
// files of 10^5, 10^6 and 10^7 lines, each next to `wc -l` on the same file in the same run; each
// report as zalvaris runs it.
//
//   zal_bench <zalvaris binary> <data directory>
//
// The data is generated once per size into the data directory (about 0.8 GB for 10^7 lines) and
// reused by later runs. Every time is the best of three runs with a warm page cache, as wall
// clock and as the child's processor time (the steadier figure on a busy machine); zalvaris
// writes its plain lines (or, where named, its paced status screen) to /dev/null. Peak memory is
// the child's maximum resident set size.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_data.h"

namespace {

constexpr uint64_t kSeed = 19960318;
constexpr int kRepeats = 3;

struct Measurement {
  double seconds = 1e300;     // wall clock
  double cpuSeconds = 1e300;  // user and system time of the child
  long peakKiB = 0;
  int exitCode = 0;
};

// How zalvaris is run: as it runs by default with its output to /dev/null (plain lines), or
// painting its status screen at the terminal's pace.
enum class Variant { Default, PacedScreen };

// Runs words in dir with stdin and stdout on /dev/null; the fastest of kRepeats runs.
Measurement Measure(const std::vector<std::string>& words, const std::string& dir, Variant variant = Variant::Default) {
  Measurement best;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      unsetenv("ZALVARIS_SCREEN");
      if (variant == Variant::PacedScreen) setenv("ZALVARIS_SCREEN", "paced", 1);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      std::vector<char*> argv;
      for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best.seconds) best.seconds = seconds;
    double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                 usage.ru_stime.tv_usec / 1e6;
    if (cpu < best.cpuSeconds) best.cpuSeconds = cpu;
    if (usage.ru_maxrss > best.peakKiB) best.peakKiB = usage.ru_maxrss;
    best.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return best;
}

std::string DataFor(const std::string& root, long lines) {
  std::string dir = root + "/" + std::to_string(lines);
  std::string stamp = dir + "/generated-" + std::to_string(kSeed);
  if (!std::filesystem::exists(stamp)) {
    std::printf("generating %ld lines in %s ...\n", lines, dir.c_str());
    std::fflush(stdout);
    std::filesystem::remove_all(dir);
    WriteBenchData(dir, lines, kSeed);
    std::FILE* done = std::fopen(stamp.c_str(), "w");
    if (done) std::fclose(done);
  }
  return dir;
}

void PrintRow(const char* what, const Measurement& run, const Measurement& wc) {
  std::printf("  %-28s %8.3f s %6.1f x wc  %8.3f s %6.1f x wc  %6.1f MB%s\n", what, run.seconds,
              run.seconds / wc.seconds, run.cpuSeconds, run.cpuSeconds / wc.cpuSeconds,
              run.peakKiB / 1024.0,
              run.exitCode == 0 ? "" : ("  exit " + std::to_string(run.exitCode)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zal_bench <zalvaris> <data directory>\n");
    return 2;
  }
  std::string zalvaris = std::filesystem::absolute(argv[1]).string();
  std::string root = std::filesystem::absolute(argv[2]).string();
  for (long lines : {100000L, 1000000L, 10000000L}) {
    std::string dir = DataFor(root, lines);
    std::string file = dir + "/xenia/line1.tim";
    Measurement wc = Measure({"wc", "-l", file}, dir);  // the first run also warms the cache
    const std::vector<std::string> dayReport = {zalvaris, "TAGESREPORT", "17", "06", "96"};
    const std::vector<std::string> yearReport = {zalvaris, "JAHRESREPORT", "96"};
    Measurement day = Measure(dayReport, dir);
    Measurement year = Measure(yearReport, dir);
    Measurement yearScreen = Measure(yearReport, dir, Variant::PacedScreen);
    std::printf("%ld lines (%.0f MB)        wall time             cpu time (user+sys)   peak memory\n", lines,
                std::filesystem::file_size(file) / 1e6);
    std::printf("  %-28s %8.3f s %14s %8.3f s %14s %6.1f MB\n", "wc -l", wc.seconds, "", wc.cpuSeconds, "",
                wc.peakKiB / 1024.0);
    PrintRow("day report 17.06.96", day, wc);
    PrintRow("year report 1996 (1 in 3)", year, wc);
    PrintRow("  with the paced screen", yearScreen, wc);
    std::fflush(stdout);
  }
  return 0;
}
