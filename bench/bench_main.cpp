// make bench: what zalvaris costs next to `wc -l` on the same time files.
//
//   zal_bench <zalvaris binary> <data directory>
//
// First the instructions, counted by callgrind on the time file of 10^6 lines, which a busy
// machine does not disturb: those of the start-up (a run over an empty time file with the same
// configuration), per time-file line (a day report, which counts almost nothing, less the
// start-up), and per counted call of a year report and of an all-nodes report (what the report
// costs beyond the day report, divided by the calls it counted beyond it).
//
// Then for 10^5, 10^6 and 10^7 lines the wall time of a day, a year and an all-nodes report, and of
// the year report with the paced screen, as the median of the ratios of paired runs (zalvaris, then
// `wc -l` on the same file, kPairs times), with the median wall time of each and the largest peak
// memory. zalvaris writes its plain lines (or its paced status screen) to /dev/null.
//
// The data is generated once per size into the data directory (about 0.9 GB in all) and reused.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench_data.h"

namespace {

constexpr uint64_t kSeed = 19960318;
constexpr int kPairs = 7;
constexpr long kCountedLines = 1000000;

// How zalvaris is run: as it runs by default with its output to /dev/null (plain lines), or
// painting its status screen at the terminal's pace.
enum class Variant { Default, PacedScreen };

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  int exitCode = 0;
};

// Runs words in dir with stdin on /dev/null, stdout to `out` (or /dev/null) and stderr to `err`
// (or /dev/null).
Run RunOnce(const std::vector<std::string>& words, const std::string& dir, Variant variant = Variant::Default,
            const std::string& out = "/dev/null", const std::string& err = "/dev/null") {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    unsetenv("ZALVARIS_SCREEN");
    if (variant == Variant::PacedScreen) setenv("ZALVARIS_SCREEN", "paced", 1);
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKiB = usage.ru_maxrss;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Paired {
  double ratio = 0;    // median of zalvaris / wc -l, pair by pair
  double seconds = 0;  // median wall time of zalvaris
  double wcSeconds = 0;
  long peakKiB = 0;
  int exitCode = 0;
};

// kPairs runs of words, each right after `wc -l` on the file, so that a drift of the machine's
// speed touches both sides of a ratio alike.
Paired MeasurePaired(const std::vector<std::string>& words, const std::string& dir, const std::string& file,
                     Variant variant = Variant::Default) {
  std::vector<double> ratios, seconds, wcSeconds;
  Paired paired;
  for (int pair = 0; pair < kPairs; ++pair) {
    Run wc = RunOnce({"wc", "-l", file}, dir);
    Run run = RunOnce(words, dir, variant);
    ratios.push_back(run.seconds / wc.seconds);
    seconds.push_back(run.seconds);
    wcSeconds.push_back(wc.seconds);
    paired.peakKiB = std::max(paired.peakKiB, run.peakKiB);
    if (run.exitCode != 0) paired.exitCode = run.exitCode;
  }
  paired.ratio = Median(ratios);
  paired.seconds = Median(seconds);
  paired.wcSeconds = Median(wcSeconds);
  return paired;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What callgrind counted for one run: its instructions and the calls the run says it counted.
struct Counted {
  double instructions = 0;
  double calls = 0;
};

std::optional<Counted> CountInstructions(const std::vector<std::string>& words, const std::string& dir) {
  const std::string scratch = std::filesystem::temp_directory_path() / ("zal-bench-" + std::to_string(getpid()));
  std::vector<std::string> command = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + scratch + ".out"};
  command.insert(command.end(), words.begin(), words.end());
  Run run = RunOnce(command, dir, Variant::Default, scratch + ".stdout", scratch + ".stderr");
  const std::string out = ReadFile(scratch + ".stdout");
  const std::string err = ReadFile(scratch + ".stderr");
  for (const char* suffix : {".out", ".stdout", ".stderr"}) std::filesystem::remove(scratch + suffix);
  std::smatch collected, finished;
  if (run.exitCode != 0 || !std::regex_search(err, collected, std::regex("Collected : ([0-9]+)")) ||
      !std::regex_search(out, finished, std::regex("Fertig: ([0-9]+) Verbindungen"))) {
    std::fprintf(stderr, "callgrind run failed (exit %d):\n%s\n", run.exitCode, err.c_str());
    return std::nullopt;
  }
  return Counted{std::stod(collected[1]), std::stod(finished[1])};
}

std::string DataFor(const std::string& root, long lines) {
  std::string dir = root + "/" + std::to_string(lines);
  std::string stamp = dir + "/generated-" + std::to_string(kSeed);
  if (!std::filesystem::exists(stamp)) {
    std::printf("generating %ld lines in %s ...\n", lines, dir.c_str());
    std::fflush(stdout);
    std::filesystem::remove_all(dir);
    WriteBenchData(dir, lines, kSeed);
    std::ofstream{stamp};
  }
  return dir;
}

// The same configuration as dir's, with an empty time file: a run there is the start-up alone.
std::string EmptyBeside(const std::string& root, const std::string& dir) {
  std::string empty = root + "/empty";
  std::filesystem::create_directories(empty + "/xenia");
  std::filesystem::create_directories(empty + "/reports");
  std::filesystem::copy_file(dir + "/Zalvaris.cfg", empty + "/Zalvaris.cfg",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream{empty + "/xenia/line1.tim", std::ios::binary | std::ios::trunc};
  return empty;
}

std::vector<std::string> DayReport(const std::string& zalvaris) { return {zalvaris, "TAGESREPORT", "17", "06", "96"}; }
std::vector<std::string> YearReport(const std::string& zalvaris) { return {zalvaris, "JAHRESREPORT", "96"}; }
std::vector<std::string> AllNodesReport(const std::string& zalvaris) { return {zalvaris, "NODEREPORT"}; }

bool PrintInstructions(const std::string& zalvaris, const std::string& root) {
  const std::string dir = DataFor(root, kCountedLines);
  const std::string empty = EmptyBeside(root, dir);
  std::optional<Counted> startUp = CountInstructions(DayReport(zalvaris), empty);
  std::optional<Counted> day = CountInstructions(DayReport(zalvaris), dir);
  std::optional<Counted> year = CountInstructions(YearReport(zalvaris), dir);
  std::optional<Counted> allNodes = CountInstructions(AllNodesReport(zalvaris), dir);
  if (!startUp || !day || !year || !allNodes) return false;
  auto perCall = [&](const Counted& report) {
    return (report.instructions - day->instructions) / (report.calls - day->calls);
  };
  std::printf("instructions (callgrind, %ld lines)                      goal\n", kCountedLines);
  std::printf("  start-up                         %12.1f M      %8s\n", startUp->instructions / 1e6, "10 M");
  std::printf("  per line (day report)            %12.1f        %8s\n",
              (day->instructions - startUp->instructions) / kCountedLines, "50");
  std::printf("  per counted call, year report    %12.1f        %8s   (%.0f calls)\n", perCall(*year), "400",
              year->calls);
  std::printf("  per counted call, all nodes      %12.1f        %8s   (%.0f calls)\n", perCall(*allNodes), "450",
              allNodes->calls);
  std::fflush(stdout);
  return true;
}

void PrintRow(const char* what, const Paired& run, const char* goal) {
  std::printf("  %-30s %8.3f s %7.2f x wc  %6s %7.1f MB%s\n", what, run.seconds, run.ratio, goal,
              run.peakKiB / 1024.0, run.exitCode == 0 ? "" : ("  exit " + std::to_string(run.exitCode)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zal_bench <zalvaris> <data directory>\n");
    return 2;
  }
  std::string zalvaris = std::filesystem::absolute(argv[1]).string();
  std::string root = std::filesystem::absolute(argv[2]).string();
  for (long lines : {100000L, 1000000L, 10000000L}) DataFor(root, lines);
  if (!PrintInstructions(zalvaris, root)) return 1;
  for (long lines : {100000L, 1000000L, 10000000L}) {
    std::string dir = DataFor(root, lines);
    std::string file = dir + "/xenia/line1.tim";
    RunOnce({"wc", "-l", file}, dir);  // warms the page cache
    Paired day = MeasurePaired(DayReport(zalvaris), dir, file);
    Paired year = MeasurePaired(YearReport(zalvaris), dir, file);
    Paired allNodes = MeasurePaired(AllNodesReport(zalvaris), dir, file);
    Paired yearScreen = MeasurePaired(YearReport(zalvaris), dir, file, Variant::PacedScreen);
    std::printf("%ld lines (%.0f MB), medians of %d pairs:  wall time  ratio    goal  peak memory\n", lines,
                std::filesystem::file_size(file) / 1e6, kPairs);
    std::printf("  %-30s %8.3f s\n", "wc -l", day.wcSeconds);
    PrintRow("day report 17.06.96", day, "1.1");
    PrintRow("year report 1996", year, "1.5");
    PrintRow("all-nodes report", allNodes, "3");
    PrintRow("year report, paced screen", yearScreen, "");
    std::fflush(stdout);
  }
  return 0;
}
