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
// - no file is left but the inputs, the reports, the area's messages and the record of the last
//   MSGID serial: no temporary file, whether the run ended by itself or was killed. Two
//   exceptions, each cleared away by the next run: a temporary name whose removal was the failing
//   call, and the one that a new report has between its naming and its renaming over the old
//   report, when the run is killed at the rename (no call replaces a name by an unnamed file);
// - after a kill, the next undisturbed run succeeds, adds the complete message with a serial
//   above every earlier one, and clears away what the killed run left.
//
// strace counts the calls of each kind from the start of the process. The program's calls begin
// with the open of Zalvaris.cfg; those before it are the dynamic loader's, the same in every run,
// since the frozen clock preloaded into the runs makes no call of its own (libfaketime would, and
// how many depended on what other runs had left in /dev/shm). The undisturbed run is traced twice
// to make sure the count is the same. Writes to the console are among the calls: failing them
// must change nothing, as a closed terminal must not end a run. An open of an unnamed file fails
// as on a file system without them: the run must write its named temporary file instead.
//
// The undisturbed run's calls also show the order that makes each file durable: a replaced
// report's bytes synced before it is named and renamed, and its directory after; a *.MSG message
// synced before it is linked to its number, and the area's directory after; a Squish message's
// frame and index record synced before the base header counts it.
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

// The error each kind of call fails with: what a full disk, a failing disk, a refused permission
// or a file system without locks makes the system answer.
const std::map<std::string, std::string> kFaultOfCall = {
    {"openat", "EACCES"},   {"newfstatat", "EIO"}, {"read", "EIO"},      {"pread64", "EIO"},
    {"getdents64", "EIO"},  {"write", "ENOSPC"},   {"pwrite64", "ENOSPC"}, {"ftruncate", "EIO"},
    {"fchmod", "EPERM"},    {"fsync", "EIO"},      {"close", "EIO"},     {"rename", "EACCES"},
    {"link", "EACCES"},     {"linkat", "EACCES"},  {"unlink", "EACCES"}, {"fcntl", "ENOLCK"},
    {"lseek", "EINVAL"},    {"flock", "ENOLCK"},
};
// What the open of an unnamed file fails with: a file system that has none.
const char kNoUnnamedFiles[] = "EOPNOTSUPP";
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
  for (const char* file : {"kosten.sqd", "kosten.sqi", "kosten.zid"})
    if (dir.Exists(file)) outputs[file] = dir.Read(file);
  return outputs;
}

// Every file and folder below the scratch directory, by its path there.
std::vector<std::string> AllPaths(const ScratchDir& dir) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    paths.push_back(fs::relative(entry.path(), dir.path()).string());
  return paths;
}

// What a run may leave: its inputs, the report, the message area and the serial record.
bool MayStay(const std::string& path, const std::string& report) {
  static const std::set<std::string> kKept = {"Zalvaris.cfg", "calls.tim", "kopf.txt",   "fuss.txt",  "rep",
                                              "area",         "kosten.sqd", "kosten.sqi", "kosten.zid", "area/zalvaris.zid"};
  return kKept.count(path) != 0 || path == "rep/" + report || std::regex_match(path, std::regex("area/[0-9]+\\.msg"));
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// The MSGID serial of the sender in a message's bytes (0 when there is none).
uint32_t SerialOf(const std::string& bytes) {
  size_t at = bytes.find(kMsgidOfSender);
  if (at == std::string::npos) return 0;
  return static_cast<uint32_t>(std::stoul(bytes.substr(at + sizeof kMsgidOfSender - 1, 8), nullptr, 16));
}

// A message's bytes with another MSGID serial.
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
    if (std::smatch m; std::regex_match(name, m, std::regex("([0-9]+)\\.msg")))
      byNumber[static_cast<uint32_t>(std::stoul(m[1]))] = dir.Read("area/" + name);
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
    if (started) calls.push_back({kind, ordinal, line, onMailFile});
  }
  return calls;
}

// The kinds of the calls of a run that touch files, in their order, start-up included.
std::vector<std::string> KindsOfAllCalls(const std::string& straceLog) {
  std::vector<std::string> kinds;
  std::istringstream lines(straceLog);
  for (std::string line; std::getline(lines, line);) {
    size_t paren = line.find('(');
    if (paren == std::string::npos || line.starts_with("---") || line.starts_with("+++")) continue;
    std::string kind = line.substr(0, paren);
    if (kOtherCalls.count(kind) == 0) kinds.push_back(kind);
  }
  return kinds;
}

// ---- the order that makes files durable -------------------------------------------------------

// One line of an strace log: the call's kind, its arguments as printed, its result.
struct TracedCall {
  std::string kind;
  std::vector<std::string> args;
  long result = -1;
};

// Splits "kind(a, "b, c", {d, e}) = 3" at the commas between arguments; false for a line that is
// no finished call.
bool ParseTracedCall(const std::string& line, TracedCall& call) {
  size_t paren = line.find('(');
  if (paren == std::string::npos || line.starts_with("---") || line.starts_with("+++")) return false;
  call = {line.substr(0, paren), {}, -1};
  std::string arg;
  int depth = 0;
  bool quoted = false;
  size_t at = paren + 1;
  for (; at < line.size(); ++at) {
    char c = line[at];
    if (quoted) {
      if (c == '\\') arg += line[at++];
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '{' || c == '[' || c == '(') {
      ++depth;
    } else if (c == '}' || c == ']' || (c == ')' && depth > 0)) {
      --depth;
    } else if (c == ')') {
      break;
    } else if (c == ',' && depth == 0) {
      call.args.push_back(arg);
      arg.clear();
      ++at;  // the blank after the comma
      continue;
    }
    arg += c;
  }
  call.args.push_back(arg);
  size_t equals = line.find(" = ", at);
  if (equals == std::string::npos) return false;
  call.result = std::strtol(line.c_str() + equals + 3, nullptr, 10);
  return true;
}

std::string Unquoted(const std::string& arg) {
  return arg.size() >= 2 && arg.front() == '"' ? arg.substr(1, arg.size() - 2) : arg;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Follows the undisturbed run's calls and says, for each file it makes durable, in what order its
// bytes reached the disk and its name appeared: a replaced report (renamed into place), a *.MSG
// message (linked to its number), a Squish message (counted by the base header).
std::vector<std::string> DurableOrder(const std::string& straceLog) {
  std::map<long, std::string> pathOf;  // open descriptor -> path opened (the directory of an unnamed file)
  std::set<long> unsynced;             // descriptors written to since their last fsync
  bool frameUnsynced = false;          // a Squish frame written since the data's last fsync
  std::map<std::string, bool> unsyncedWhenNamed;  // temporary names -> the bytes were not synced
  bool recordUnsynced = false;                    // the MSGID serial record
  std::vector<std::string> verdicts;
  std::vector<std::pair<std::string, size_t>> awaitingDirectory;  // directory -> verdict
  auto isData = [&](long fd, const char* extension) { return pathOf.count(fd) && pathOf[fd].ends_with(extension); };
  auto recordPart = [&] { return recordUnsynced ? "serial record unsynced, " : "serial record synced, "; };
  auto named = [&](const std::string& path, const std::string& before, bool bytesUnsynced, const std::string& how) {
    verdicts.push_back(path + ": " + before + (bytesUnsynced ? how + " unsynced" : "bytes synced, then " + how));
    awaitingDirectory.emplace_back(DirectoryOf(path), verdicts.size() - 1);
  };
  std::istringstream lines(straceLog);
  for (std::string line; std::getline(lines, line);) {
    TracedCall call;
    if (!ParseTracedCall(line, call) || call.result < 0) continue;
    long fd = call.args.empty() ? -1 : std::strtol(call.args[0].c_str(), nullptr, 10);
    if (call.kind == "openat") {
      pathOf[call.result] = Unquoted(call.args[1]);
      unsynced.erase(call.result);
    } else if (call.kind == "write" || call.kind == "pwrite64" || call.kind == "ftruncate") {
      if (!pathOf.count(fd)) continue;  // the console
      bool squishData = call.kind == "pwrite64" && isData(fd, ".sqd");
      if (squishData && call.args[3] == "0") {
        bool indexUnsynced = false;
        for (long other : unsynced) indexUnsynced = indexUnsynced || isData(other, ".sqi");
        verdicts.push_back(pathOf[fd] + ": " + recordPart() + (frameUnsynced ? "frame unsynced, " : "frame synced, ") +
                           (indexUnsynced ? "index unsynced, " : "index synced, ") + "then the header written");
      }
      frameUnsynced = frameUnsynced || (squishData && call.args[3] != "0" && call.args[2] != "4");
      unsynced.insert(fd);
      if (isData(fd, ".zid")) recordUnsynced = true;
    } else if (call.kind == "fsync") {
      unsynced.erase(fd);
      if (isData(fd, ".zid")) recordUnsynced = false;
      if (isData(fd, ".sqd")) frameUnsynced = false;
      for (auto it = awaitingDirectory.begin(); it != awaitingDirectory.end();) {
        if (it->first != pathOf[fd]) {
          ++it;
          continue;
        }
        verdicts[it->second] += ", then its directory synced";
        it = awaitingDirectory.erase(it);
      }
    } else if (call.kind == "close") {
      if (pathOf.count(fd)) unsyncedWhenNamed[pathOf[fd]] = unsynced.count(fd) != 0;
      pathOf.erase(fd);
      unsynced.erase(fd);
    } else if (call.kind == "linkat") {
      long source = std::strtol(Unquoted(call.args[1]).substr(std::string("/proc/self/fd/").size()).c_str(), nullptr, 10);
      std::string target = Unquoted(call.args[3]);
      if (target.ends_with(".tmp")) {
        unsyncedWhenNamed[target] = unsynced.count(source) != 0;
      } else {
        named(target, recordPart(), unsynced.count(source) != 0, "linked to its number");
      }
    } else if (call.kind == "rename") {
      std::string from = Unquoted(call.args[0]);
      named(Unquoted(call.args[1]), "", unsyncedWhenNamed[from], "renamed into place");
    }
  }
  for (const auto& [directory, verdict] : awaitingDirectory) verdicts[verdict] += ", its directory never synced";
  return verdicts;
}

class SyscallFaults : public ::testing::Test {
 protected:
  // Builds the starting point and runs it undisturbed: with both files (the first outputs that a
  // run may end with), without the header file, without the footer file. The first run is traced
  // twice, to see that it makes the same calls each time, and shows the order of its durable
  // writes.
  void Begin(const Scenario& scenario, const std::vector<std::string>& durableOrder) {
    scenario_ = scenario;
    ASSERT_NO_FATAL_FAILURE(PrepareStart(start_, scenario));
    start_area_ = AreaOf(start_, scenario.area);
    ScratchDir traced;
    std::vector<std::string> kinds;
    for (int i = 0; i < 2; ++i) {
      ScratchDir copy;
      CopyDir(start_, i == 0 ? copy : traced);
      RunResult run = (i == 0 ? copy : traced).Run(scenario.words, Traced({"-o", LogPath()}));
      ASSERT_EQ(run.exitCode, scenario.exitCode) << run.out;
      std::string log = logs_.Read("strace.log");
      if (i == 0) kinds = KindsOfAllCalls(log);
      ASSERT_EQ(KindsOfAllCalls(log), kinds) << "two undisturbed runs made different calls";
      calls_ = ProgramCalls(log);
      ASSERT_EQ(DurableOrder(log), durableOrder);
    }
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
        ASSERT_EQ(without.Run(scenario.words).exitCode, scenario.exitCode);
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
      RunFailing(call, call.line.find("O_TMPFILE") != std::string::npos ? kNoUnnamedFiles : fault->second);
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

  RunOptions Traced(std::vector<std::string> strace) const {
    RunOptions options;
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

  // Killed at the rename of a report, the run leaves the temporary name that its new report got
  // just before.
  void RunKilled(const Call& call) {
    ScratchDir dir;
    CopyDir(start_, dir);
    RunResult run = dir.Run(scenario_.words, Injecting(call, "signal=KILL"));
    EXPECT_EQ(run.exitCode, kKilled);
    ExpectOldOrNew(dir, call.kind == "rename");
    ExpectNextRunSucceeds(dir);
  }

  // The report is the old one or the new one, the area holds the old messages and at most the
  // complete new one, and nothing else is left but the inputs and the serial record (and, where
  // tempMayStay, one temporary file).
  void ExpectOldOrNew(const ScratchDir& dir, bool tempMayStay) {
    std::string report = dir.Read(std::string("rep/") + scenario_.report);
    EXPECT_TRUE(report == kOldReport || report == new_report_) << report;
    int temps = 0;
    for (const std::string& path : AllPaths(dir)) {
      if (MayStay(path, scenario_.report)) continue;
      EXPECT_TRUE(tempMayStay && IsTempName(path)) << "left behind: " << path;
      ++temps;
    }
    EXPECT_LE(temps, 1);
    if (scenario_.area == AreaKind::kNone) return;
    AreaState area = AreaOf(dir, scenario_.area);
    EXPECT_EQ(area.problem, "");
    ASSERT_GE(area.messages.size(), start_area_.messages.size());
    ASSERT_LE(area.messages.size(), start_area_.messages.size() + 1);
    for (size_t i = 0; i < start_area_.messages.size(); ++i) EXPECT_EQ(area.messages[i], start_area_.messages[i]);
    if (area.messages.size() > start_area_.messages.size()) {
      EXPECT_EQ(area.numbers.back(), new_number_);
      EXPECT_EQ(new_messages_.count(area.messages.back()), 1u) << "a message that is not whole";
    }
  }

  // The run after a stopped one: it succeeds, writes the new report, adds its message whole with
  // a serial above every earlier one, and leaves nothing behind, of its own or of the stopped run.
  void ExpectNextRunSucceeds(const ScratchDir& dir) {
    ++further_runs_;
    RunResult run = dir.Run(scenario_.words);
    EXPECT_EQ(run.exitCode, scenario_.exitCode) << run.out;
    EXPECT_EQ(dir.Read(std::string("rep/") + scenario_.report), new_report_);
    for (const std::string& path : AllPaths(dir)) EXPECT_TRUE(MayStay(path, scenario_.report)) << "left behind: " << path;
    if (scenario_.area == AreaKind::kNone) return;
    AreaState area = AreaOf(dir, scenario_.area);
    EXPECT_EQ(area.problem, "");
    size_t old = start_area_.messages.size();
    ASSERT_GE(area.messages.size(), old + 1);
    ASSERT_LE(area.messages.size(), old + 2);
    for (size_t i = old; i < area.messages.size(); ++i) {
      uint32_t serial = SerialOf(area.messages[i]);
      EXPECT_GT(serial, SerialOf(area.messages[i - 1]));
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

// How each durable file of a run comes about, as DurableOrder reads it from the calls.
std::string ReportInPlace(const std::string& report) {
  return "rep/" + report + ": bytes synced, then renamed into place, then its directory synced";
}
const char kMessageLinked[] =
    "area/4.msg: serial record synced, bytes synced, then linked to its number, then its directory synced";
const char kSquishAppended[] = "kosten.sqd: serial record synced, frame synced, index synced, then the header written";

TEST_F(SyscallFaults, PeriodReport) {
  ASSERT_NO_FATAL_FAILURE(Begin({{"MR", "03", "96"}, "Maerz.096", AreaKind::kNone, 0}, {ReportInPlace("Maerz.096")}));
  SweepAllCalls();
}

TEST_F(SyscallFaults, AllNodesReport) {
  ASSERT_NO_FATAL_FAILURE(Begin({{"NR"}, "AllNode.ber", AreaKind::kNone, 0}, {ReportInPlace("AllNode.ber")}));
  SweepAllCalls();
}

TEST_F(SyscallFaults, MailIntoASquishAreaWithMessages) {
  ASSERT_NO_FATAL_FAILURE(Begin({{"/MAIL", "TR", "17", "03", "96"}, "Tag_1703.096", AreaKind::kSquish, 250},
                                {ReportInPlace("Tag_1703.096"), kSquishAppended}));
  SweepAllCalls();
}

TEST_F(SyscallFaults, MailIntoAMsgAreaWithMessages) {
  ASSERT_NO_FATAL_FAILURE(Begin({{"/MAIL", "TR", "17", "03", "96"}, "Tag_1703.096", AreaKind::kMsgFiles, 250},
                                {ReportInPlace("Tag_1703.096"), kMessageLinked}));
  SweepAllCalls();
}

}  // namespace
