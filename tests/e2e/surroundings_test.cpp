// No report lost to its surroundings: a reader of standard output that goes away before the run
// ends, and a second run that writes into the same report directory at the same time.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"
#include "report_calls.h"

namespace {

namespace fs = std::filesystem;

// Every file below the directory, by its path, with its bytes.
std::map<std::string, std::string> FilesOf(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    std::string rel = fs::relative(entry.path(), dir.path()).string();
    files[rel] = dir.Read(rel);
  }
  return files;
}

// The same files with the same bytes in both directories; each one that differs is named.
void ExpectSameFiles(const ScratchDir& dir, const ScratchDir& reference) {
  std::map<std::string, std::string> files = FilesOf(dir), expected = FilesOf(reference);
  for (const auto& [path, bytes] : expected) {
    auto found = files.find(path);
    if (found == files.end()) ADD_FAILURE() << "missing: " << path;
    else EXPECT_TRUE(found->second == bytes) << "differs: " << path;
  }
  for (const auto& [path, bytes] : files) EXPECT_TRUE(expected.contains(path)) << "more: " << path;
}

// Calls of March 1996 to many nodes: with tens of thousands of them a run lasts long enough for
// a second run to start while the first one writes.
std::string MarchCalls(int count) {
  std::string calls;
  char line[128];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "%02d Mar 1996 %02d:%02d:10  Mailed +49-241-%d (2:2410/%d) OK %d:%02d min.\r\n",
                  1 + i % 28, i % 24, i % 60, 1000 + i % 97, i % 50, 1 + i % 9, i % 60);
    calls += line;
  }
  return calls;
}

// A month report with its interim report, and /MAIL into a *.MSG area.
void PrepareRun(const ScratchDir& dir, int calls) {
  dir.Write("Zalvaris.cfg",
            ConfigWith("XENIATIMEFILE calls.tim\r\nZWISCHENBERICHT 1\r\nCSVEXPORT 1\r\nMSGTYPE SDM\r\nMSGPFAD area\r\n"
                       "MSGVONNAME Zalvaris\r\nMSGANNAME All\r\nMSGVONADR 2:240/5\r\nMSGANADR 2:240/0\r\nMSGATTRIB 256\r\n"));
  dir.Write("calls.tim", MarchCalls(calls));
  dir.MakeDir("rep");
  dir.MakeDir("area");
}

RunOptions Mode(const std::string& screen) {
  RunOptions options;
  options.env["ZALVARIS_SCREEN"] = screen;
  return options;
}

// The lock another run would hold on a directory, taken by the test itself.
class HeldLock {
 public:
  explicit HeldLock(const std::string& directory) : fd_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(flock(fd_, LOCK_EX), 0) << directory;
  }
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

const char kWaiting[] = "Warte auf das Berichtsverzeichnis rep: ein anderer Lauf schreibt dort (h\x94" "chstens ";

}  // namespace

// zalvaris /MAIL MR 03 96 | head -1: the reader goes away after the first line, and the run
// still writes every file and posts its message, and ends with the exit code it would have had;
// so does the screen whose reader goes away at once.
TEST(ClosedOutput, TheRunStillWritesEverythingAndEndsAsItWould) {
  ScratchDir undisturbed;
  PrepareRun(undisturbed, 300);
  const std::vector<std::string> words = {"/MAIL", "MR", "03", "96"};
  ASSERT_EQ(undisturbed.Run(words, Mode("plain")).exitCode, 250);
  ASSERT_TRUE(undisturbed.Exists("area/2.msg"));
  for (const char* mode : {"plain", "every", "paced"}) {
    SCOPED_TRACE(mode);
    ScratchDir dir;
    PrepareRun(dir, 300);
    RunOptions options = Mode(mode);
    options.outputReadLimit = mode == std::string("plain") ? 40 : 0;
    RunResult run = dir.Run(words, options);
    EXPECT_EQ(run.exitCode, 250) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectSameFiles(dir, undisturbed);
  }
}

// Two runs at once into one report directory: the second waits for the first, so the files that
// are appended to hold the two runs one after the other, and a replaced file is one run's whole.
TEST(SharedReportDirectory, TwoRunsAtOnceDoNotMixTheirFiles) {
  const std::vector<std::string> words = {"ER", "03", "96"};
  ScratchDir once;
  PrepareRun(once, 60000);
  ASSERT_EQ(once.Run(words, Mode("plain")).exitCode, 0);
  ScratchDir dir;
  PrepareRun(dir, 60000);
  RunResult runs[2];
  {
    // Both start while the directory is held, so that they meet at its lock.
    HeldLock held(dir.path() + "/rep");
    std::thread first([&] { runs[0] = dir.Run(words, Mode("plain")); });
    std::thread second([&] { runs[1] = dir.Run(words, Mode("plain")); });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    held.Release();
    first.join();
    second.join();
  }
  for (const RunResult& run : runs) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind(kWaiting, 0), 0u) << run.out;
  }
  EXPECT_TRUE(dir.Read("rep/zwischen.ber") == once.Read("rep/zwischen.ber") + once.Read("rep/zwischen.ber"));
  EXPECT_EQ(dir.Read("rep/einzel.ber").size(), once.Read("rep/einzel.ber").size());
  EXPECT_TRUE(dir.Read("rep/einzel.ber") == once.Read("rep/einzel.ber"));
  EXPECT_TRUE(dir.Read("rep/einzel.ber.csv") == once.Read("rep/einzel.ber.csv"));
}

// A run that finds the directory held waits, saying so, and writes once it is free.
TEST(SharedReportDirectory, ARunWaitsForTheLockAndSaysSo) {
  ScratchDir reference;
  PrepareRun(reference, 30);
  ASSERT_EQ(reference.Run({"MR", "03", "96"}).exitCode, 0);
  ScratchDir dir;
  PrepareRun(dir, 30);
  HeldLock held(dir.path() + "/rep");
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    held.Release();
  });
  RunResult run = dir.Run({"MR", "03", "96"}, Mode("plain"));
  releaser.join();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind(std::string(kWaiting) + "60 s)\nErstelle Monatsreport", 0), 0u) << run.out;
  EXPECT_GE(run.seconds, 0.9);
  ExpectSameFiles(dir, reference);
}

// A lock held longer than the run waits: a failure that says so, exit code 75, and no file
// written. The wait is ZALVARIS_LOCK_WAIT seconds; a value that is no number is a usage error.
TEST(SharedReportDirectory, ALockHeldTooLongEndsTheRunWith75) {
  ScratchDir dir;
  PrepareRun(dir, 30);
  HeldLock held(dir.path() + "/rep");
  RunOptions plain = Mode("plain");
  plain.env["ZALVARIS_LOCK_WAIT"] = "1";
  RunResult run = dir.Run({"MR", "03", "96"}, plain);
  EXPECT_EQ(run.exitCode, 75);
  EXPECT_EQ(run.out, std::string(kWaiting) + "1 s)\n");
  EXPECT_EQ(run.err, "zalvaris: Fehler 75: Das Berichtsverzeichnis wird von einem anderen Lauf benutzt: rep\n");
  EXPECT_EQ(dir.List("rep"), std::vector<std::string>{});

  RunOptions screen = Mode("every");
  screen.env["ZALVARIS_LOCK_WAIT"] = "0";
  RunResult onScreen = dir.Run({"MR", "03", "96"}, screen);
  EXPECT_EQ(onScreen.exitCode, 75);
  EXPECT_NE(onScreen.out.find("\n" + std::string(kWaiting) + "0 s)\n\n \xFE Fataler Fehler : Das Berichtsverzeichnis wird von "
                              "einem anderen Lauf benutzt\n                     Programm wird abgebrochen\n"),
            std::string::npos)
      << onScreen.out;
  EXPECT_EQ(dir.List("rep"), std::vector<std::string>{});

  plain.env["ZALVARIS_LOCK_WAIT"] = "eine Minute";
  RunResult wrong = dir.Run({"MR", "03", "96"}, plain);
  EXPECT_EQ(wrong.exitCode, 255);
  EXPECT_EQ(wrong.err, "zalvaris: Fehler 255: ZALVARIS_LOCK_WAIT=eine Minute: erwartet werden Sekunden (0 bis 99999)\n");
}

// A run killed while it holds the lock leaves nothing that holds up the next one.
TEST(SharedReportDirectory, AKilledRunLeavesNoLockBehind) {
  ScratchDir dir;
  PrepareRun(dir, 200000);
  TerminalReader reader;
  reader.signal = SIGKILL;
  reader.signalAfter = 10;  // the first plain line: the lock is held
  RunOptions plain = Mode("plain");
  ASSERT_EQ(dir.RunInTerminal({"MR", "03", "96"}, reader, plain).exitCode, 128 + SIGKILL);
  plain.env["ZALVARIS_LOCK_WAIT"] = "0";
  RunResult next = dir.Run({"MR", "03", "96"}, plain);
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.out.rfind("Erstelle Monatsreport", 0), 0u) << next.out;
}
