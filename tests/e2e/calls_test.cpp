// Reading the time files: several files (one listed twice), a file that cannot be opened or read,
// and a file that the mailer appends to while it is read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

// Two zones with one unit length all day: Ort (0241) 60 s, and Fern 10 s, which also takes every
// area code that no zone lists.
std::string ConfigWith(const std::string& timeFiles) {
  std::string cfg = "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\n";
  const char* zones[][3] = {{"0", "Ort", "60"}, {"1", "Fern", "10"}};
  for (const auto& zone : zones) {
    std::string tb = std::string("TB_") + zone[0] + "_";
    cfg += tb + "NAME " + zone[1] + "\r\n";
    for (int band = 1; band <= 5; ++band) cfg += tb + "TARIFDAUER_" + std::to_string(band) + " " + zone[2] + "\r\n";
    cfg += tb + "WOCHENSTRUCT 111111111111111111111111\r\n" + tb + "WOCHENENDSTRUCT 111111111111111111111111\r\n";
  }
  return cfg + "VORWAHL_TB_0 0241\r\n" + timeFiles;
}

TEST(CallsE2e, EveryListedTimeFileIsCountedAsOftenAsItIsListed) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg",
            ConfigWith("XENIATIMEFILE t1.tim\r\nXENIATIMEFILE t2.tim\r\nXENIATIMEFILE t1.tim\r\n"
                       "XENIATIMEFILE logs/t3.tim\r\n"));
  dir.Write("t1.tim",
            "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n"     // Ort 120 s 2 units
            "18 Mar 1996 11:00:55  Mailed +49-2421-555 (2:240/512) OK 0:45 min.\n"        // Fern 45 s 5 units
            "10 Feb 1996 10:00:40  Mailed +49-241-1 (2:2410/40) OK 0:30 min.\n"           // February
            "17 Mar 1996 22:40:00  Charged no connect +49-241-12345 (2:2410/998), COST: DM0.12 (1 unit)\n");
  dir.Write("t2.tim", "20 Mar 1996 12:02:40  Connected to 0241123456 for 2:30 min.\r\n");  // Ort 150 s 3 units
  dir.Write("logs/t3.tim",
            "31 Mar 1996 20:00:35  Mailed +49-30-1234 (2:240/512.1) FAIL 0:25 min.\r\n"   // Fern 25 s 3 units
            "01 Apr 1996 00:00:05  Mailed +49-30-1234 (2:240/512.1) OK 0:25 min.");       // April, no line end
  dir.MakeDir("rep");

  RunResult run = dir.Run({"MONATSREPORT", "03", "96"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(dir.Read("rep/Maerz.096"), ReadExpected("calls_three_files"));
}

struct UnreadableCase {
  const char* what;
  bool directory;
  const char* reason;
};

TEST(CallsE2e, ATimeFileThatCannotBeReadEndsTheRunWithoutReport) {
  const UnreadableCase cases[] = {
      {"missing", false, "nicht \x94" "ffnen"},
      {"a directory", true, "nicht zum \x94" "ffnen bewegen"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE t1.tim\r\nXENIATIMEFILE xenia/line2.tim\r\n"));
    dir.Write("t1.tim", "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n");
    if (c.directory) dir.MakeDir("xenia/line2.tim");
    dir.MakeDir("rep");

    RunResult run = dir.Run({"MONATSREPORT", "03", "96"});
    EXPECT_EQ(run.exitCode, 255);
    std::string message = std::string("\x1b[20;0H \xFE Fataler Fehler : Kann xenia/line2.tim \n                     ") +
                          c.reason + "\n                    Programm wird abgebrochen\n";
    EXPECT_TRUE(run.out.ends_with(message)) << run.out;
    EXPECT_TRUE(dir.List("rep").empty());
  }
}

// What the all-nodes report prints on the progress bar's row (columns 49 to 79): the column of each
// cursor move there and the byte printed behind it ('-' when a cursor move follows directly).
std::vector<std::string> ProgressBarSteps(const std::string& out) {
  std::vector<std::string> steps;
  const std::string row = "\x1b[19;";
  for (size_t at = out.find(row); at != std::string::npos; at = out.find(row, at + 1)) {
    size_t end = out.find('H', at);
    int column = std::stoi(out.substr(at + row.size(), end - at - row.size()));
    if (column < 49) continue;
    char next = end + 1 < out.size() ? out[end + 1] : '-';
    steps.push_back(std::to_string(column) + (next == '\x1b' ? '-' : next));
  }
  return steps;
}

TEST(CallsE2e, TheAllNodesReportMovesTheProgressBarOncePerCall) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE t1.tim\r\n"));
  std::string lines;
  for (int i = 0; i < 34; ++i) lines += "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n";
  dir.Write("t1.tim", lines);
  dir.MakeDir("rep");

  RunResult run = dir.Run({"NODEREPORT"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The first call starts a row of dots at the right end, 31 calls grow it to column 49, the 33rd
  // starts over and the 34th wipes the first dot.
  std::vector<std::string> expected = {"49-"};
  for (int column = 79; column >= 49; --column) expected.push_back(std::to_string(column) + ".");
  expected.push_back("49-");
  expected.push_back("79 ");
  EXPECT_EQ(ProgressBarSteps(run.out), expected);
}

// The node texts that the single-connection report lists, in its order.
std::vector<std::string> ListedNodes(const std::string& report) {
  std::vector<std::string> nodes;
  std::istringstream lines(report);
  std::string line;
  const std::string marker = " Mailed: ";
  while (std::getline(lines, line)) {
    size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + marker.size());
    nodes.push_back(rest.substr(0, rest.find(' ')));
  }
  return nodes;
}

std::string CallLine(const char* net, int number) {
  char line[100];
  std::snprintf(line, sizeof line, "17 Mar 1996 10:12:10  Mailed +49-241-12345 (%s/%06d) OK 0:30 min.\r\n", net, number);
  return line;
}

TEST(CallsE2e, ATimeFileGrowingWhileItIsReadCountsEveryLineOnce) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE line1.tim\r\n"));
  const int kBefore = 20000;
  std::string before;
  for (int i = 0; i < kBefore; ++i) before += CallLine("1:1", i);
  dir.Write("line1.tim", before);
  dir.MakeDir("rep");

  // The mailer: appends lines, each in two writes with a pause between them, until the run ends.
  std::atomic<bool> stop{false};
  std::atomic<int> appended{0};
  std::thread mailer([&] {
    int fd = open((dir.path() + "/line1.tim").c_str(), O_WRONLY | O_APPEND);
    for (int i = 0; !stop; ++i) {
      std::string line = CallLine("2:2", i);
      size_t half = line.size() / 2;
      if (write(fd, line.data(), half) != static_cast<ssize_t>(half)) break;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      if (write(fd, line.data() + half, line.size() - half) != static_cast<ssize_t>(line.size() - half)) break;
      ++appended;
    }
    close(fd);
  });
  RunResult run = dir.Run({"EINZELVERBINDUNGSREPORT", "03", "96"});
  stop = true;
  mailer.join();
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // Every line of the file before the run, then appended lines in their order, each once; the
  // last may be a line that was still being written and is cut.
  std::vector<std::string> nodes = ListedNodes(dir.Read("rep/einzel.ber"));
  ASSERT_GE(nodes.size(), static_cast<size_t>(kBefore));
  for (int i = 0; i < kBefore; ++i) ASSERT_EQ(nodes[i], CallLine("1:1", i).substr(44, 10)) << i;
  for (size_t i = kBefore; i < nodes.size(); ++i) {
    std::string expected = CallLine("2:2", static_cast<int>(i - kBefore)).substr(44, 10);
    if (i + 1 == nodes.size()) {
      ASSERT_TRUE(expected.starts_with(nodes[i])) << nodes[i];
    } else {
      ASSERT_EQ(nodes[i], expected) << i;
    }
  }
  EXPECT_LE(nodes.size(), static_cast<size_t>(kBefore + appended + 1));
}

}  // namespace
