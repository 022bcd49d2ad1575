// Faults from outside the program: a full file system or a file-size limit under the reports, the
// trace and the message area; time files that cannot be read, that vanish before their turn or
// while they are read; damaged Squish bases; the report directory vanishing in the middle of a run.
// A run that lost output never ends with 0 or with MSGEXITLEVEL, and a damaged base is left as it
// was found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "squish_reader.h"

namespace {

using namespace std::chrono_literals;

// One zone, City, 60 s per unit all day (prefix 0241); the rest of the file comes from the test.
std::string Config(const std::string& extra) {
  std::string cfg = "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\nTB_0_NAME City\r\n";
  for (int band = 1; band <= 5; ++band) cfg += "TB_0_TARIFDAUER_" + std::to_string(band) + " 60\r\n";
  cfg += "TB_0_WOCHENSTRUCT 111111111111111111111111\r\nTB_0_WOCHENENDSTRUCT 111111111111111111111111\r\n";
  return cfg + "VORWAHL_TB_0 0241\r\n" + extra;
}

const char kCalls[] =
    "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n"
    "17 Mar 1996 12:02:40  Connected to 0241123456 for 2:30 min.\r\n";

const char kMailKeys[] =
    "MSGVONNAME Zalvaris\r\nMSGANNAME All\r\nMSGSUBJEKT Kosten\r\nMSGORIGIN Testbox\r\n"
    "MSGVONADR 2:240/5\r\nMSGANADR 2:240/0\r\n";

const char kReportFailure[] = "Kann den Bericht nicht schreiben";

void Prepare(const ScratchDir& dir, const std::string& extra) {
  dir.Write("Zalvaris.cfg", Config(extra));
  dir.Write("calls.tim", kCalls);
  dir.MakeDir("rep");
}

void LinkToFull(const ScratchDir& dir, const std::string& rel) {
  ASSERT_EQ(symlink("/dev/full", (dir.path() + "/" + rel).c_str()), 0) << rel;
}

std::string TimeFileFailure(const std::string& path, const std::string& reason) {
  return " \xFE Fataler Fehler : Kann " + path + " \n                     " + reason +
         "\n                    Programm wird abgebrochen\n";
}
const std::string kCannotOpen = "nicht \x94" "ffnen";
const std::string kCannotRead = "nicht zum \x94" "ffnen bewegen";

// Plays the mailer on a FIFO listed as a time file: waits until the run opens it, which happens
// after the configuration was read and before any later time file is opened, then lets the test
// act and write lines at chosen moments. Writes to a run that has ended fail quietly.
class FifoFeeder {
 public:
  FifoFeeder(const ScratchDir& dir, const std::string& name, std::function<void(int fd)> feed) {
    std::signal(SIGPIPE, SIG_IGN);
    std::string path = dir.path() + "/" + name;
    EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
    thread_ = std::thread([path, feed] {
      int fd = -1;
      for (auto deadline = std::chrono::steady_clock::now() + 60s;
           fd < 0 && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms)) {
        fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails until the run reads
      }
      if (fd < 0) return;
      fcntl(fd, F_SETFL, 0);
      feed(fd);
      close(fd);
    });
  }
  ~FifoFeeder() { thread_.join(); }

 private:
  std::thread thread_;
};

void WriteText(int fd, const std::string& text) {
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
}

bool AppearsWithin(const std::string& path, std::chrono::seconds limit) {
  for (auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(1ms)) {
    if (access(path.c_str(), F_OK) == 0) return true;
  }
  return false;
}

// ---- output on a full file system ---------------------------------------------------------------

TEST(Faults, ReportFilesOnAFullFileSystemEndWithFatalError2) {
  struct Case {
    std::vector<std::string> words;
    const char* extra;
    const char* file;
  } cases[] = {
      {{"MR", "03", "96"}, "", "rep/Maerz.096"},
      {{"NR"}, "", "rep/AllNode.ber"},
      {{"TR", "17", "03", "96"}, "ZWISCHENBERICHT 1\r\n", "rep/zwischen.ber"},
      {{"/MAIL", "TR", "17", "03", "96"}, "MSGPFAD area\r\nMSGTYPE SDM\r\n", "rep/Tag_1703.096"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    Prepare(dir, std::string("XENIATIMEFILE calls.tim\r\n") + c.extra + kMailKeys);
    dir.MakeDir("area");
    LinkToFull(dir, c.file);
    RunResult run = dir.Run(c.words);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find(kReportFailure), std::string::npos);
    EXPECT_TRUE(dir.List("area").empty());  // no message about a report that was lost
  }
}

// Calls to forty nodes: an all-nodes report of about 16 KB, far more than one output buffer, so
// that a write fails long before the final flush.
std::string CallsToManyNodes() {
  std::string calls;
  for (int node = 1; node <= 40; ++node)
    calls += "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/" + std::to_string(node) + ") OK 2:00 min.\r\n";
  return calls;
}

TEST(Faults, ReportLargerThanTheOutputBufferOnAFullFileSystemEndsWithFatalError2) {
  ScratchDir undisturbed;
  Prepare(undisturbed, "XENIATIMEFILE calls.tim\r\n");
  undisturbed.Write("calls.tim", CallsToManyNodes());
  ASSERT_EQ(undisturbed.Run({"NR"}).exitCode, 0);
  ASSERT_GT(undisturbed.Read("rep/AllNode.ber").size(), 3u * 4096);

  ScratchDir dir;
  Prepare(dir, "XENIATIMEFILE calls.tim\r\n");
  dir.Write("calls.tim", CallsToManyNodes());
  LinkToFull(dir, "rep/AllNode.ber");
  RunResult run = dir.Run({"NR"});
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_NE(run.out.find(kReportFailure), std::string::npos);
}

TEST(Faults, ReportThatCannotBeWrittenWholeLeavesTheEarlierReport) {
  ScratchDir dir;
  Prepare(dir, "XENIATIMEFILE calls.tim\r\n");
  dir.Write("calls.tim", CallsToManyNodes());
  dir.Write("rep/AllNode.ber", "the report of an earlier run\r\n");
  RunOptions limited;
  limited.fileSizeLimit = 8192;
  RunResult run = dir.Run({"NR"}, limited);
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_EQ(dir.Read("rep/AllNode.ber"), "the report of an earlier run\r\n");
  EXPECT_EQ(dir.List("rep"), std::vector<std::string>{"AllNode.ber"});
}

TEST(Faults, TraceFileOnAFullFileSystemEndsWith255AndItsMessage) {
  RunOptions limited;
  limited.fileSizeLimit = 300;  // a few trace lines, long before any report is written
  for (bool symlinked : {true, false}) {
    SCOPED_TRACE(symlinked ? "/dev/full" : "file-size limit");
    ScratchDir dir;
    Prepare(dir, "XENIATIMEFILE calls.tim\r\n");
    if (symlinked) LinkToFull(dir, "ZalDebug.dat");
    RunResult run = dir.Run({"/DEBUG", "MR", "03", "96"}, symlinked ? RunOptions{} : limited);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_NE(run.out.find("\xFE Fataler Fehler : Logging nicht m\x94glich !!\n"), std::string::npos) << run.out;
    EXPECT_FALSE(dir.Exists("rep/Maerz.096"));
  }
}

TEST(Faults, MsgAreaOnAFullFileSystemEndsWith111AndKeepsNoHalfMessage) {
  ScratchDir dir;
  Prepare(dir, std::string("XENIATIMEFILE calls.tim\r\nMSGPFAD area\r\nMSGTYPE SDM\r\n") + kMailKeys);
  dir.MakeDir("area");
  dir.Write("area/5.msg", std::string(190, 'x'));
  RunOptions limited;
  limited.fileSizeLimit = 800;  // room for the report (about 650 bytes), not for the message (900)
  RunResult run = dir.Run({"/MAIL", "TR", "17", "03", "96"}, limited);
  EXPECT_EQ(run.exitCode, 111) << run.out;
  // Beside the message of another program, only the record of the serial taken for the message.
  EXPECT_EQ(dir.List("area"), (std::vector<std::string>{"5.msg", "zalvaris.zid"}));
  EXPECT_EQ(dir.Read("area/5.msg"), std::string(190, 'x'));
}

TEST(Faults, SquishBaseOnAFullFileSystemEndsWith111AndStaysReadable) {
  ScratchDir dir;
  Prepare(dir, std::string("XENIATIMEFILE calls.tim\r\nMSGPFAD kosten\r\nMSGTYPE SQUISH\r\n") + kMailKeys);
  dir.Write("kosten.sqd", squish_reader::EmptyBaseHeader());
  LinkToFull(dir, "kosten.sqi");
  RunResult run = dir.Run({"/MAIL", "TR", "17", "03", "96"});
  EXPECT_EQ(run.exitCode, 111) << run.out;
  EXPECT_EQ(dir.Read("kosten.sqd").substr(0, 256), squish_reader::EmptyBaseHeader());

  // Once there is room again the next run posts the message, and the base reads cleanly.
  std::filesystem::remove(dir.path() + "/kosten.sqi");
  dir.Write("kosten.sqi", "");
  EXPECT_EQ(dir.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode, 250);
  squish_reader::Base base = squish_reader::Read(dir.path() + "/kosten");
  EXPECT_EQ(base.problem, "");
  EXPECT_EQ(base.count, 1u);
  EXPECT_EQ(base.endOfData, dir.Read("kosten.sqd").size());
}

// ---- time files -----------------------------------------------------------------------------------

TEST(Faults, TimeFileThatCannotBeReadEndsWith255AndNoReport) {
  struct Case {
    const char* what;
    const char* path;
    std::function<void(const ScratchDir&)> make;
    const std::string& reason;
  } cases[] = {
      {"missing", "line2.tim", [](const ScratchDir&) {}, kCannotOpen},
      {"a path through a regular file", "plain.tim/line2.tim",
       [](const ScratchDir& d) { d.Write("plain.tim", kCalls); }, kCannotOpen},
      {"a directory", "line2.tim", [](const ScratchDir& d) { d.MakeDir("line2.tim"); }, kCannotRead},
      // Opens like a file but every read fails (EIO): a disk that can no longer be read.
      {"a file whose reads fail", "line2.tim",
       [](const ScratchDir& d) { ASSERT_EQ(symlink("/proc/self/mem", (d.path() + "/line2.tim").c_str()), 0); },
       kCannotRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    Prepare(dir, std::string("XENIATIMEFILE calls.tim\r\nXENIATIMEFILE ") + c.path + "\r\n");
    c.make(dir);
    RunResult run = dir.Run({"MR", "03", "96"});
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_TRUE(run.out.ends_with(TimeFileFailure(c.path, c.reason))) << run.out;
    EXPECT_TRUE(dir.List("rep").empty());
  }
}

TEST(Faults, TimeFileDeletedBeforeItsTurnEndsWith255) {
  ScratchDir dir;
  Prepare(dir, "XENIATIMEFILE feed.tim\r\nXENIATIMEFILE calls.tim\r\n");
  // The configuration has been read when the first time file is opened; the second goes now.
  FifoFeeder mailer(dir, "feed.tim", [&dir](int fd) {
    std::filesystem::remove(dir.path() + "/calls.tim");
    WriteText(fd, kCalls);
  });
  RunResult run = dir.Run({"MR", "03", "96"});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_TRUE(run.out.ends_with(TimeFileFailure("calls.tim", kCannotOpen))) << run.out;
  EXPECT_TRUE(dir.List("rep").empty());
}

TEST(Faults, TimeFileDeletedWhileItIsReadIsStillReadWhole) {
  std::string calls;
  for (int i = 0; i < 50000; ++i) calls += kCalls;
  ScratchDir undisturbed;
  Prepare(undisturbed, "XENIATIMEFILE calls.tim\r\n");
  undisturbed.Write("calls.tim", calls);
  ASSERT_EQ(undisturbed.Run({"MR", "03", "96"}).exitCode, 0);

  ScratchDir dir;
  Prepare(dir, "XENIATIMEFILE calls.tim\r\n");
  dir.Write("calls.tim", calls);
  // Deleted the moment the run opens it: the open file stays readable to the end.
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, (dir.path() + "/calls.tim").c_str(), IN_OPEN), 0);
  std::thread remover([&] {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, 60000) == 1) std::filesystem::remove(dir.path() + "/calls.tim");
  });
  RunResult run = dir.Run({"MR", "03", "96"});
  remover.join();
  close(watch);
  EXPECT_FALSE(dir.Exists("calls.tim"));
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(dir.Read("rep/Maerz.096"), undisturbed.Read("rep/Maerz.096"));
}

// ---- damaged Squish bases ---------------------------------------------------------------------

void PutLe32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

TEST(Faults, DamagedSquishBaseIsRefusedAndLeftAsItWas) {
  // A sound base with one message, posted by a first run.
  ScratchDir origin;
  Prepare(origin, std::string("XENIATIMEFILE calls.tim\r\nMSGPFAD kosten\r\nMSGTYPE SQUISH\r\n") + kMailKeys);
  origin.Write("kosten.sqd", squish_reader::EmptyBaseHeader());
  origin.Write("kosten.sqi", "");
  ASSERT_EQ(origin.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode, 250);
  const std::string data = origin.Read("kosten.sqd");
  const std::string index = origin.Read("kosten.sqi");
  ASSERT_EQ(index.size(), 12u);
  const uint32_t endOfData = static_cast<uint32_t>(data.size());

  struct Case {
    const char* what;
    std::function<void(std::string& data, std::string& index)> damage;
  } cases[] = {
      {"short header", [](std::string& d, std::string&) { d.resize(100); }},
      {"frame chain past the end", [&](std::string& d, std::string&) { PutLe32(d, 256 + 12, endOfData); }},
      {"index longer than the data",
       [&](std::string& d, std::string& i) {
         PutLe32(d, 4, 2);   // two messages
         PutLe32(d, 8, 2);
         PutLe32(d, 20, 3);  // next identifier
         std::string second = i;
         PutLe32(second, 0, endOfData + 28);
         PutLe32(second, 4, 2);
         i += second;
       }},
      {"index identifier 0", [](std::string&, std::string& i) { PutLe32(i, 4, 0); }},
      {"end of data beyond the file", [&](std::string& d, std::string&) { PutLe32(d, 120, endOfData + 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damagedData = data;
    std::string damagedIndex = index;
    c.damage(damagedData, damagedIndex);
    ScratchDir dir;
    Prepare(dir, std::string("XENIATIMEFILE calls.tim\r\nMSGPFAD kosten\r\nMSGTYPE SQUISH\r\n") + kMailKeys);
    dir.Write("kosten.sqd", damagedData);
    dir.Write("kosten.sqi", damagedIndex);
    RunResult run = dir.Run({"/MAIL", "TR", "17", "03", "96"});
    EXPECT_TRUE(run.exitCode == 110 || run.exitCode == 111) << run.exitCode;
    EXPECT_EQ(dir.Read("kosten.sqd"), damagedData);
    EXPECT_EQ(dir.Read("kosten.sqi"), damagedIndex);
  }
}

// ---- the report directory vanishing during a run --------------------------------------------------

TEST(Faults, ReportDirectoryReplacedByAFileBeforeTheInterimReportEndsWithFatalError2) {
  ScratchDir dir;
  Prepare(dir, "ZWISCHENBERICHT 1\r\nXENIATIMEFILE feed.tim\r\n");
  FifoFeeder mailer(dir, "feed.tim", [&dir](int fd) {
    std::filesystem::remove(dir.path() + "/rep");
    dir.Write("rep", "not a directory\n");
    WriteText(fd, kCalls);
  });
  RunResult run = dir.Run({"MR", "03", "96"});
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_NE(run.out.find(kReportFailure), std::string::npos);
}

TEST(Faults, ReportDirectoryRemovedBetweenTwoSingleConnectionsEndsWithFatalError2) {
  ScratchDir dir;
  Prepare(dir, "XENIATIMEFILE feed.tim\r\n");
  FifoFeeder mailer(dir, "feed.tim", [&dir](int fd) {
    WriteText(fd, "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n");
    // The first call is in the file before the directory goes.
    if (!AppearsWithin(dir.path() + "/rep/einzel.ber", 60s)) return;
    std::filesystem::remove_all(dir.path() + "/rep");
    WriteText(fd, "17 Mar 1996 12:02:40  Connected to 0241123456 for 2:30 min.\r\n");
  });
  RunResult run = dir.Run({"ER", "03", "96"});
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_NE(run.out.find(kReportFailure), std::string::npos);
  EXPECT_FALSE(dir.Exists("rep"));
}

}  // namespace
