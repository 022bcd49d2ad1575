// Every file system call of a run made to fail in turn, and made the place where the run is
// killed, for the four runs that write what must not be lost: a period report, an all-nodes
// report, and /MAIL into a Squish area and into a *.MSG area that already hold messages.
//
// An undisturbed run under strace lists the calls; then one run per call has strace fail it
// (-e inject=CALL:error=E:when=N, the N-th call of its kind) and one run per call is killed there
// (signal=KILL, before the call is carried out). After every run:
// - an exit of 0 or MSGEXITLEVEL only when every output file is byte for byte what an undisturbed
//   run leaves (for /MAIL also without the header or the footer file, which may be left out when
//   it cannot be read); otherwise a documented exit code, and no signal but the injected kill;
// - the replaced report is the old one or the new one;
// - the Squish base reads cleanly with the old messages, or with them and the complete new one;
// - the *.MSG area holds the old messages and at most the complete new one;
// - no temporary file is left by a run that ended by itself (one whose removal was the failing
//   call stays for the next run);
// - after a kill, the next undisturbed run succeeds, adds the complete message and clears away
//   what the killed run left.
//
// The program's calls begin with the open of Zalvaris.cfg: the dynamic loader's and libfaketime's
// calls before it are not ours, nor are libfaketime's calls on /dev/shm at the end. Writes to the
// console are among the calls: failing them must change nothing, as a closed terminal must not
// end a run.
//
// Every scenario is swept twice. strace counts the calls of each thread apart when it injects,
// so a sweep traces one thread: first the run in one thread (ZALVARIS_THREADS=1), where that
// thread makes every call, then the run as it normally goes, with the time files read in a
// thread of their own, where the sweep covers the other thread's calls under the real threading.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "squish_reader.h"

namespace {

namespace fs = std::filesystem;

// The error each kind of call fails with: what a full disk, a failing disk or a refused
// permission makes the system answer.
const std::map<std::string, std::string> kFaultOfCall = {
    {"openat", "EACCES"},   {"newfstatat", "EIO"}, {"read", "EIO"},      {"pread64", "EIO"},
    {"getdents64", "EIO"},  {"write", "ENOSPC"},   {"pwrite64", "ENOSPC"}, {"ftruncate", "EIO"},
    {"fchmod", "EPERM"},    {"fsync", "EIO"},      {"close", "EIO"},     {"rename", "EACCES"},
    {"link", "EACCES"},     {"unlink", "EACCES"},  {"fcntl", "ENOLCK"},
};
// Calls of a run that touch no file: the process, its memory, and the thread that reads the time
// files.
const std::set<std::string> kOtherCalls = {"getpid", "kill", "mmap", "munmap", "mprotect", "madvise", "brk",
                                           "futex", "sched_yield", "rt_sigprocmask", "rt_sigaction",
                                           "set_robust_list", "rseq", "clone3", "exit", "exit_group"};

// Every exit code that a fault in a file system call may lead to: no configuration (1), a report
// that cannot be written (2), a message area that cannot be opened (110) or written (111), a time
// file that cannot be read (255).
const std::set<int> kFaultExitCodes = {1, 2, 110, 111, 255};
constexpr int kKilled = 128 + 9;

const char kOldReport[] = "The report of an earlier run\r\n";
const char kMsgidOfSender[] = "MSGID: 2:240/5.0 ";

enum class AreaKind { kNone, kSquish, kMsgFiles };

struct Scenario {
  std::vector<std::string> words;
  const char* report;  // the report the run replaces, in rep/
  AreaKind area;
  int exitCode;  // of an undisturbed run
};

// One call of the program as strace shows it, with its place among the calls of its kind.
struct Call {
  std::string kind;
  int ordinal = 0;
  std::string line;
  bool onMailFile = false;  // from the open to the close of the header or the footer file
};

// The bytes of every file the runs write, by path.
using Outputs = std::map<std::string, std::string>;

// What the message area holds: the messages in order, each as comparable text, and the
// temporary files beside them.
struct AreaState {
  std::string problem;
  std::vector<std::string> messages;
  std::vector<uint32_t> numbers;  // *.MSG: the file numbers; Squish: the identifiers
  int tempFiles = 0;
};

std::string Configuration(AreaKind area) {
  std::string cfg = "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\nTB_0_NAME City\r\n";
  for (int band = 1; band <= 5; ++band) cfg += "TB_0_TARIFDAUER_" + std::to_string(band) + " 60\r\n";
  cfg += "TB_0_WOCHENSTRUCT 111111111111111111111111\r\nTB_0_WOCHENENDSTRUCT 111111111111111111111111\r\n";
  cfg += "VORWAHL_TB_0 0241\r\nXENIATIMEFILE calls.tim\r\n";
  cfg += "MSGVONNAME Zalvaris\r\nMSGANNAME All\r\nMSGSUBJEKT Kosten\r\nMSGORIGIN Testbox\r\nMSGVONADR 2:240/5\r\n"
         "MSGANADR 2:240/0\r\nMSGATTRIB 256\r\nMSGHEADERFILE kopf.txt\r\nMSGFOOTERFILE fuss.txt\r\n";
  if (area == AreaKind::kSquish) cfg += "MSGPFAD kosten\r\nMSGTYPE SQUISH\r\n";
  if (area == AreaKind::kMsgFiles) cfg += "MSGPFAD area\r\nMSGTYPE SDM\r\n";
  return cfg;
}

// The scenario's starting point: its inputs, an earlier report, and an area that already holds
// two messages posted by earlier runs.
void PrepareStart(const ScratchDir& dir, const Scenario& scenario) {
  dir.Write("Zalvaris.cfg", Configuration(scenario.area));
  dir.Write("calls.tim",
            "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n"
            "17 Mar 1996 11:00:55  Mailed +49-241-555 (2:240/512) FAIL 0:45 min.\r\n"
            "17 Mar 1996 12:02:40  Connected to 0241123456 for 2:30 min.\r\n");
  dir.Write("kopf.txt", "Kopfzeile\r\n");
  dir.Write("fuss.txt", "Fusszeile\r\n");
  dir.MakeDir("rep");
  if (scenario.area == AreaKind::kSquish) {
    dir.Write("kosten.sqd", squish_reader::EmptyBaseHeader());
    dir.Write("kosten.sqi", "");
  }
  if (scenario.area == AreaKind::kMsgFiles) dir.MakeDir("area");
  for (int i = 0; i < 2 && scenario.area != AreaKind::kNone; ++i)
    ASSERT_EQ(dir.Run(scenario.words).exitCode, scenario.exitCode);
  dir.Write(std::string("rep/") + scenario.report, kOldReport);
}

void CopyDir(const ScratchDir& from, const ScratchDir& to) {
  fs::copy(from.path(), to.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

bool IsTempName(const std::string& name) { return std::regex_match(name, std::regex(".*[.-][1-9][0-9]*\\.tmp")); }

Outputs OutputsOf(const ScratchDir& dir) {
  Outputs outputs;
  for (const char* folder : {"rep", "area"}) {
    if (!dir.Exists(folder)) continue;
    for (const std::string& name : dir.List(folder)) {
      std::string path = std::string(folder) + "/" + name;
      outputs[path] = dir.Read(path);
    }
  }
  for (const char* file : {"kosten.sqd", "kosten.sqi"})
    if (dir.Exists(file)) outputs[file] = dir.Read(file);
  return outputs;
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// A message's bytes with the MSGID serial that another place in the area gives it.
std::string WithSerial(std::string bytes, uint32_t serial) {
  size_t at = bytes.find(kMsgidOfSender);
  if (at != std::string::npos) bytes.replace(at + sizeof kMsgidOfSender - 1, 8, Hex8(serial));
  return bytes;
}

std::string Comparable(const squish_reader::Message& m) {
  return std::to_string(m.attribute) + "|" + m.from + "|" + m.to + "|" + m.subject + "|" +
         std::to_string(m.writtenDate) + ":" + std::to_string(m.writtenTime) + "|" + std::to_string(m.arrivedDate) +
         ":" + std::to_string(m.arrivedTime) + "|" + m.dateText + "|" + m.control + "|" + m.text;
}

AreaState SquishState(const ScratchDir& dir) {
  AreaState state;
  squish_reader::Base base = squish_reader::Read(dir.path() + "/kosten");
  state.problem = base.problem;
  for (const squish_reader::Message& m : base.messages) {
    state.messages.push_back(Comparable(m));
    state.numbers.push_back(m.uid);
  }
  if (base.index.size() != base.messages.size()) state.problem += " index and chain differ in length";
  return state;
}

AreaState MsgFilesState(const ScratchDir& dir) {
  AreaState state;
  std::map<uint32_t, std::string> byNumber;
  for (const std::string& name : dir.List("area")) {
    if (IsTempName(name)) {
      ++state.tempFiles;
    } else if (std::smatch m; std::regex_match(name, m, std::regex("([0-9]+)\\.msg"))) {
      byNumber[static_cast<uint32_t>(std::stoul(m[1]))] = dir.Read("area/" + name);
    } else {
      state.problem += " unexpected file " + name;
    }
  }
  for (const auto& [number, bytes] : byNumber) {
    state.numbers.push_back(number);
    state.messages.push_back(bytes);
  }
  return state;
}

AreaState AreaOf(const ScratchDir& dir, AreaKind area) {
  if (area == AreaKind::kSquish) return SquishState(dir);
  if (area == AreaKind::kMsgFiles) return MsgFilesState(dir);
  return {};
}

// The calls from the open of Zalvaris.cfg on, each with its place among all calls of its kind.
std::vector<Call> ProgramCalls(const std::string& straceLog) {
  std::vector<Call> calls;
  std::map<std::string, int> seen;
  bool started = false;
  std::string mailFileClose;  // "close(<fd>)" while the header or the footer file is open
  std::istringstream lines(straceLog);
  for (std::string line; std::getline(lines, line);) {
    size_t paren = line.find('(');
    if (paren == std::string::npos || line.starts_with("---") || line.starts_with("+++")) continue;
    std::string kind = line.substr(0, paren);
    int ordinal = ++seen[kind];
    std::smatch opened;
    if (std::regex_search(line, opened, std::regex("^openat\\(AT_FDCWD, \"(kopf|fuss)\\.txt\".* = ([0-9]+)$")))
      mailFileClose = "close(" + opened[2].str() + ")";
    bool onMailFile = !mailFileClose.empty();
    if (line.starts_with(mailFileClose + " ")) mailFileClose.clear();
    started = started || (kind == "openat" && line.find("\"Zalvaris.cfg\"") != std::string::npos);
    if (started && line.find("\"/dev/shm/") == std::string::npos) calls.push_back({kind, ordinal, line, onMailFile});
  }
  return calls;
}

// libfaketime keeps a semaphore and a shared memory object per process and removes them at the
// end; a killed run leaves them in /dev/shm.
void RemoveClockLeftovers(const std::string& straceLog) {
  std::smatch m;
  if (!std::regex_search(straceLog, m, std::regex("/dev/shm/faketime_shm_([0-9]+)"))) return;
  std::error_code ignored;
  fs::remove("/dev/shm/faketime_shm_" + m[1].str(), ignored);
  fs::remove("/dev/shm/sem.faketime_sem_" + m[1].str(), ignored);
}

// The parameter: whether the run goes in one thread.
class SyscallFaults : public ::testing::TestWithParam<bool> {
 protected:
  // Builds the starting point and runs it undisturbed: with both files (the first outputs that a
  // run may end with), without the header file, without the footer file.
  void Begin(const Scenario& scenario) {
    scenario_ = scenario;
    ASSERT_NO_FATAL_FAILURE(PrepareStart(start_, scenario));
    start_area_ = AreaOf(start_, scenario.area);
    ScratchDir traced;
    CopyDir(start_, traced);
    RunResult run = traced.Run(scenario.words, Traced({"-o", LogPath()}));
    ASSERT_EQ(run.exitCode, scenario.exitCode) << run.out;
    calls_ = ProgramCalls(logs_.Read("strace.log"));
    acceptable_.push_back(OutputsOf(traced));
    new_report_ = traced.Read(std::string("rep/") + scenario.report);
    if (scenario.area != AreaKind::kNone) {
      AreaState after = AreaOf(traced, scenario.area);
      ASSERT_EQ(after.messages.size(), start_area_.messages.size() + 1);
      new_message_ = after.messages.back();
      new_number_ = after.numbers.back();
      new_messages_.insert(new_message_);
      for (const char* leftOut : {"kopf.txt", "fuss.txt"}) {
        ScratchDir without;
        CopyDir(start_, without);
        fs::remove(without.path() + "/" + leftOut);
        ASSERT_EQ(without.Run(scenario.words, Plain()).exitCode, scenario.exitCode);
        acceptable_.push_back(OutputsOf(without));
        new_messages_.insert(AreaOf(without, scenario.area).messages.back());
      }
    }
  }

  // One run per call with the call failing, and one killed at the call.
  void SweepAllCalls() {
    ASSERT_FALSE(calls_.empty());
    int fileSystemCalls = 0;
    for (const Call& call : calls_) {
      SCOPED_TRACE(call.kind + " #" + std::to_string(call.ordinal) + ": " + call.line);
      if (kOtherCalls.count(call.kind) != 0) continue;
      auto fault = kFaultOfCall.find(call.kind);
      ASSERT_NE(fault, kFaultOfCall.end()) << "a call the sweep does not know";
      ++fileSystemCalls;
      RunFailing(call, fault->second);
      RunKilled(call);
      if (HasFailure()) return;
    }
    std::printf("%d file system calls after start-up: %d runs with one of them failing, %d runs killed at one "
                "of them, %d further runs after those that stopped part-way; %d runs in all\n",
                fileSystemCalls, fileSystemCalls, fileSystemCalls, further_runs_,
                2 * fileSystemCalls + further_runs_);
  }

 private:
  std::string LogPath() const { return logs_.path() + "/strace.log"; }

  RunOptions Plain() const {
    RunOptions options;
    if (GetParam()) options.env["ZALVARIS_THREADS"] = "1";
    return options;
  }

  RunOptions Traced(std::vector<std::string> strace) const {
    RunOptions options = Plain();
    options.strace = {"-qq", "-e", "signal=none"};
    options.strace.insert(options.strace.end(), strace.begin(), strace.end());
    return options;
  }

  // strace injects only into calls that it traces; the opens show which process ran.
  RunOptions Injecting(const Call& call, const std::string& what) const {
    std::string traced = call.kind == "openat" ? "openat" : "openat," + call.kind;
    return Traced({"-o", LogPath(), "-e", "trace=" + traced, "-e",
                   "inject=" + call.kind + ":" + what + ":when=" + std::to_string(call.ordinal)});
  }

  void RunFailing(const Call& call, const std::string& error) {
    ScratchDir dir;
    CopyDir(start_, dir);
    RunResult run = dir.Run(scenario_.words, Injecting(call, "error=" + error));
    ASSERT_NE(logs_.Read("strace.log").find("(INJECTED)"), std::string::npos);
    // A temporary name whose removal failed stays for the next run to clear away: it is no output.
    bool tempMayStay = call.kind == "unlink";
    if (run.exitCode == scenario_.exitCode) {
      Outputs outputs = OutputsOf(dir);
      if (tempMayStay) std::erase_if(outputs, [](const auto& file) { return IsTempName(file.first); });
      // Only a header or footer file that cannot be read may be left out.
      bool same = outputs == acceptable_[0];
      for (size_t i = 1; i < acceptable_.size() && call.onMailFile; ++i) same = same || outputs == acceptable_[i];
      EXPECT_TRUE(same) << "exit " << run.exitCode << " though the files differ from an undisturbed run";
    } else {
      EXPECT_EQ(kFaultExitCodes.count(run.exitCode), 1u) << "exit " << run.exitCode << "\n" << run.out;
    }
    ExpectOldOrNew(dir, tempMayStay);
    if (tempMayStay) ExpectNextRunSucceeds(dir);
  }

  void RunKilled(const Call& call) {
    ScratchDir dir;
    CopyDir(start_, dir);
    RunResult run = dir.Run(scenario_.words, Injecting(call, "signal=KILL"));
    RemoveClockLeftovers(logs_.Read("strace.log"));
    EXPECT_EQ(run.exitCode, kKilled);
    ExpectOldOrNew(dir, true);
    ExpectNextRunSucceeds(dir);
  }

  // The report is the old one or the new one, and the area holds the old messages and at most the
  // complete new one.
  void ExpectOldOrNew(const ScratchDir& dir, bool tempMayStay) {
    std::string report = dir.Read(std::string("rep/") + scenario_.report);
    EXPECT_TRUE(report == kOldReport || report == new_report_) << report;
    int reportTemps = 0;
    for (const std::string& name : dir.List("rep")) {
      if (name == scenario_.report) continue;
      EXPECT_TRUE(tempMayStay && IsTempName(name)) << "rep/" << name;
      ++reportTemps;
    }
    EXPECT_LE(reportTemps, 1);
    if (scenario_.area == AreaKind::kNone) return;
    AreaState area = AreaOf(dir, scenario_.area);
    EXPECT_EQ(area.problem, "");
    EXPECT_LE(area.tempFiles, tempMayStay ? 1 : 0);
    ASSERT_GE(area.messages.size(), start_area_.messages.size());
    ASSERT_LE(area.messages.size(), start_area_.messages.size() + 1);
    for (size_t i = 0; i < start_area_.messages.size(); ++i) EXPECT_EQ(area.messages[i], start_area_.messages[i]);
    if (area.messages.size() > start_area_.messages.size()) {
      EXPECT_EQ(area.numbers.back(), new_number_);
      EXPECT_EQ(new_messages_.count(area.messages.back()), 1u) << "a message that is not whole";
    }
  }

  // The run after a stopped one: it succeeds, writes the new report, adds its message whole with
  // the serial of its place, and leaves no temporary file, its own or the stopped run's.
  void ExpectNextRunSucceeds(const ScratchDir& dir) {
    ++further_runs_;
    RunResult run = dir.Run(scenario_.words, Plain());
    EXPECT_EQ(run.exitCode, scenario_.exitCode) << run.out;
    EXPECT_EQ(dir.Read(std::string("rep/") + scenario_.report), new_report_);
    EXPECT_EQ(dir.List("rep"), std::vector<std::string>{scenario_.report});
    if (scenario_.area == AreaKind::kNone) return;
    AreaState area = AreaOf(dir, scenario_.area);
    EXPECT_EQ(area.problem, "");
    EXPECT_EQ(area.tempFiles, 0);
    size_t old = start_area_.messages.size();
    ASSERT_GE(area.messages.size(), old + 1);
    ASSERT_LE(area.messages.size(), old + 2);
    for (size_t i = old; i < area.messages.size(); ++i) {
      // *.MSG: the serial is the message's own number; Squish: the identifier of the one before.
      uint32_t serial = scenario_.area == AreaKind::kMsgFiles ? area.numbers[i] : area.numbers[i - 1];
      EXPECT_EQ(area.numbers[i], area.numbers[i - 1] + 1);
      EXPECT_EQ(area.messages[i], WithSerial(new_message_, serial));
    }
  }

  Scenario scenario_;
  ScratchDir start_;
  ScratchDir logs_;
  AreaState start_area_;
  std::vector<Call> calls_;
  std::vector<Outputs> acceptable_;
  std::string new_report_;
  std::string new_message_;
  uint32_t new_number_ = 0;
  std::set<std::string> new_messages_;
  int further_runs_ = 0;
};

TEST_P(SyscallFaults, PeriodReport) {
  ASSERT_NO_FATAL_FAILURE(Begin({{"MR", "03", "96"}, "Maerz.096", AreaKind::kNone, 0}));
  SweepAllCalls();
}

TEST_P(SyscallFaults, AllNodesReport) {
  ASSERT_NO_FATAL_FAILURE(Begin({{"NR"}, "AllNode.ber", AreaKind::kNone, 0}));
  SweepAllCalls();
}

TEST_P(SyscallFaults, MailIntoASquishAreaWithMessages) {
  ASSERT_NO_FATAL_FAILURE(Begin({{"/MAIL", "TR", "17", "03", "96"}, "Tag_1703.096", AreaKind::kSquish, 250}));
  SweepAllCalls();
}

TEST_P(SyscallFaults, MailIntoAMsgAreaWithMessages) {
  ASSERT_NO_FATAL_FAILURE(Begin({{"/MAIL", "TR", "17", "03", "96"}, "Tag_1703.096", AreaKind::kMsgFiles, 250}));
  SweepAllCalls();
}

INSTANTIATE_TEST_SUITE_P(Threads, SyscallFaults, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "One" : "Two"; });

}  // namespace
