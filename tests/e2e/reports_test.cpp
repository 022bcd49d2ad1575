// The report files as bytes: period reports of every kind, interim, single-connection and
// all-nodes reports, and the runs that cannot write their report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

// Three zones with one unit length for every hour, so that units are easy to count:
// City 60 s, Region50 30 s, and Fern 10 s, which also takes every unlisted area code.
std::string Tariff() {
  std::string cfg;
  struct Zone {
    int number;
    const char* name;
    const char* seconds;
    const char* prefix;
  } zones[] = {{0, "City", "60", "0241"}, {1, "Region50", "30", "02421"}, {2, "Fern", "10", nullptr}};
  for (const Zone& zone : zones) {
    std::string tb = "TB_" + std::to_string(zone.number) + "_";
    cfg += tb + "NAME " + zone.name + "\r\n";
    for (int band = 1; band <= 5; ++band)
      cfg += tb + "TARIFDAUER_" + std::to_string(band) + " " + zone.seconds + "\r\n";
    cfg += tb + "WOCHENSTRUCT 111111111111111111111111\r\n";
    cfg += tb + "WOCHENENDSTRUCT 111111111111111111111111\r\n";
    cfg += tb + "AUSLAND NEIN\r\n";
    if (zone.prefix != nullptr) cfg += "VORWAHL_TB_" + std::to_string(zone.number) + " " + zone.prefix + "\r\n";
  }
  return cfg;
}

// kostLog "rep"; further lines (time files, switches) come from the test.
std::string ConfigWith(const std::string& lines) {
  return "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\n" + Tariff() + lines;
}

// Each line: end time, number, node, duration; the comment gives zone, seconds and units.
const char kCallA[] = "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n";  // City 120 2
const char kCallB[] = "17 Mar 1996 11:00:55  Mailed +49-2421-555 (2:240/512) FAIL 0:45 min.\r\n";  // R50 45 2
const char kCallC[] = "17 Mar 1996 12:02:40  Connected to 0241123456 for 2:30 min.\r\n";  // City 150 3, no node
const char kCallD[] = "16 Mar 1996 20:00:35  Mailed +49-30-1234 (2:240/512.1) OK 0:25 min.\r\n";  // Fern 25 3
const char kCallE[] = "02 Mar 1996 09:01:09  Mailed +49-241-1 (2:2410/35) OK 0:59 min.\r\n";     // City 59 1
const char kCallF[] = "10 Feb 1996 10:00:40  Mailed +49-2421-555 (2:2410/40) OK 0:30 min.\r\n";  // R50 30 1
const char kCallG[] = "20 Dec 1996 20:03:10  Mailed +49-241-777 (2:2410/998) OK 3:00 min.\r\n";  // City 180 3
const char kCallH[] = "05 Jan 1997 05:00:20  Mailed +49-40-999 (2:240/2188) OK 0:10 min.\r\n";   // Fern 10 1
const char kCallI[] = "15 Jan 1997 10:00:40  Mailed +49-241-777 (2:2410/998) OK 0:30 min.\r\n";  // City 30 1
const char kCallJ[] = "14 Sep 1996 14:01:10  Mailed +49-241-777 (2:2410/998) OK 1:00 min.\r\n";  // City 60 1
const char kCallK[] = "01 Apr 1996 03:00:40  Mailed +49-241-777 (2:2410/998) OK 0:30 min.\r\n";  // City 30 1
const char kCallL[] = "10 Jun 1996 22:00:15  Mailed +49-89-42 (2:240/512) OK 0:05 min.\r\n";     // Fern 5 1
const char kNoCall[] = "17 Mar 1996 22:40:00  Charged no connect +49-241-12345 (2:2410/998), COST: DM0.12 (1 unit)\r\n";

// Ten City calls of one unit on 18 March, 95 seconds in all.
std::string TenCallsOnTheEighteenth() {
  std::string lines;
  for (int i = 0; i < 10; ++i)
    lines += "18 Mar 1996 08:0" + std::to_string(i) + ":30  Mailed +49-241-12345 (2:2410/35) OK 0:" +
             (i == 9 ? "14" : "09") + " min.\r\n";
  return lines;
}

std::string AllCalls() {
  return std::string(kCallF) + kCallE + kCallD + kCallA + kCallB + kCallC + kNoCall + TenCallsOnTheEighteenth() +
         kCallK + kCallL + kCallJ + kCallG + kCallH + kCallI;
}

// A scratch directory with the report directory and one time file holding every call.
void PrepareAllCalls(const ScratchDir& dir, const std::string& extraConfig = "") {
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE calls.tim\r\n" + extraConfig));
  dir.Write("calls.tim", AllCalls());
  dir.MakeDir("rep");
}

struct PeriodCase {
  std::vector<std::string> words;
  std::string file;
  std::string expected;
  std::string extraConfig;
};

TEST(PeriodReport, EveryKindWritesItsFileWithItsTitleAndFigures) {
  const PeriodCase cases[] = {
      {{"TR", "17", "03", "96"}, "Tag_1703.096", "report_day", ""},
      {{"TR"}, "Tag_1803.096", "report_today_all_zones", "SMALLLOG 0\r\n"},
      {{"TR", "01", "01", "96"}, "Tag_0101.096", "report_no_calls", ""},
      {{"WR", "17", "03", "96"}, "W17_03.096", "report_week", ""},
      {{"MR", "03", "96"}, "Maerz.096", "report_month", ""},
      {{"MR", "09", "96"}, "Septembe.096", "report_september", ""},
      {{"VMR", "15", "12", "96"}, "Dezember.096", "report_shifted_december", ""},
      {{"VMR", "1", "03", "96"}, "Maerz.096", "report_shifted_from_first", ""},
      {{"JR", "96"}, "Jahresbe.096", "report_year", ""},
      {{"NMR", "2:240/512", "03", "96"}, "2_240_51.096", "report_node_month", ""},
      {{"NJR", "2:240/512", "96"}, "2_240_51.096", "report_node_year", ""},
  };
  for (const PeriodCase& c : cases) {
    ScratchDir dir;
    PrepareAllCalls(dir, c.extraConfig);
    RunResult run = dir.Run(c.words);
    EXPECT_EQ(run.exitCode, 0) << c.expected << run.out;
    EXPECT_EQ(dir.List("rep"), std::vector<std::string>{c.file}) << c.expected;
    EXPECT_EQ(dir.Read("rep/" + c.file), ReadExpected(c.expected)) << c.expected;
    EXPECT_NE(run.out.find("rep/" + c.file), std::string::npos) << "the screen shows the report path";
  }
}

TEST(PeriodReport, EmptyReportDirectoryMeansTheCurrentDirectory) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("KOSTLOG\r\nXENIATIMEFILE calls.tim\r\n"));
  dir.Write("calls.tim", AllCalls());
  EXPECT_EQ(dir.Run({"TR", "17", "03", "96"}).exitCode, 0);
  EXPECT_EQ(dir.Read("Tag_1703.096"), ReadExpected("report_day"));
}

TEST(InterimReport, AppendsOneBlockPerTimeFileOverTwoRuns) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg",
            ConfigWith("ZWISCHENBERICHT 1\r\nXENIATIMEFILE t1.tim\r\nXENIATIMEFILE t2.tim\r\nXENIATIMEFILE logs/t3.tim\r\n"));
  dir.Write("t1.tim", std::string(kCallA) + kCallB);
  dir.Write("t2.tim", kCallC);
  dir.Write("logs/t3.tim", kCallE);
  dir.MakeDir("rep");
  EXPECT_EQ(dir.Run({"TR", "17", "03", "96"}).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/Tag_1703.096"), ReadExpected("report_day")) << "the blocks add up to the period";
  RunOptions nextMorning;
  nextMorning.clock = "1996-03-19 08:00:00";
  EXPECT_EQ(dir.Run({"TR", "17", "03", "96"}, nextMorning).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/zwischen.ber"), ReadExpected("report_interim_two_runs"));
}

TEST(SingleConnectionReport, ListsTheCallsUnderAHeaderPerTimeFile) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE e1.tim\r\nXENIATIMEFILE e2.tim\r\n"));
  dir.Write("e1.tim", std::string(kCallA) + kCallB +
                          "17 Mar 1996 13:01:10  Mailed +49-241-5 (2:2410/35.7@fidonet1) OK 1:00 min.\r\n"
                          "17 Mar 1996 14:01:10  Mailed +49-241-5 (2:2410/35.7@fidonet12) OK 1:00 min.\r\n");
  dir.Write("e2.tim", std::string(kCallF) + kCallC);
  dir.Write("rep/einzel.ber", "a report of an earlier run\r\n");
  RunResult run = dir.Run({"ER", "03", "96"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(dir.Read("rep/einzel.ber"), ReadExpected("report_single"));
  EXPECT_EQ(dir.List("rep"), std::vector<std::string>{"einzel.ber"}) << "no period report for this kind";
}

TEST(SingleConnectionReport, ARunWithoutCallsLeavesTheOlderFileAlone) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE e1.tim\r\n"));
  dir.Write("e1.tim", std::string(kCallA) + kCallB);
  dir.Write("rep/einzel.ber", "a report of an earlier run\r\n");
  EXPECT_EQ(dir.Run({"ER", "05", "96"}).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/einzel.ber"), "a report of an earlier run\r\n");
}

TEST(AllNodesReport, NodesInOrderOfFirstCallWithTheirTotals) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("ZWISCHENBERICHT 1\r\nXENIATIMEFILE n1.tim\r\nXENIATIMEFILE n2.tim\r\n"));
  dir.Write("n1.tim", std::string(kCallA) + kCallB + kNoCall + kCallC);
  dir.Write("n2.tim", std::string(kCallE) + kCallF + kCallG);
  dir.MakeDir("rep");
  EXPECT_EQ(dir.Run({"NR"}).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/AllNode.ber"), ReadExpected("report_all_nodes"));
  EXPECT_EQ(dir.List("rep"), std::vector<std::string>{"AllNode.ber"}) << "no interim report for this kind";
}

TEST(AllNodesReport, NoNodeFound) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE n1.tim\r\n"));
  dir.Write("n1.tim", kNoCall);
  dir.MakeDir("rep");
  EXPECT_EQ(dir.Run({"NR"}).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/AllNode.ber"), ReadExpected("report_all_nodes_none"));
}

// Every report writer ends the run with fatal error 2 when its file cannot be created or written
// whole; a run that lost its report never ends with 0.
TEST(ReportFailure, UnwritableReportEndsWithFatalError2) {
  const std::vector<std::string> commands[] = {{"MR", "03", "96"}, {"NR"}, {"ER", "03", "96"}};
  for (const auto& words : commands) {
    ScratchDir dir;
    PrepareAllCalls(dir);
    dir.Write("Zalvaris.cfg", ConfigWith("KOSTLOG file.txt/sub\r\nXENIATIMEFILE calls.tim\r\n"));
    dir.Write("file.txt", "a plain file, not a directory\n");
    RunResult run = dir.Run(words);
    EXPECT_EQ(run.exitCode, 2) << words[0];
    EXPECT_NE(run.out.find("Kann den Bericht nicht schreiben"), std::string::npos) << words[0] << run.out;
  }
  ScratchDir interim;
  PrepareAllCalls(interim, "ZWISCHENBERICHT 1\r\nKOSTLOG missing/dir\r\n");
  EXPECT_EQ(interim.Run({"TR", "17", "03", "96"}).exitCode, 2);
}

TEST(ReportFailure, AReportThatCannotBeWrittenWholeEndsWithFatalError2) {
  const std::vector<std::string> commands[] = {{"MR", "03", "96"}, {"NR"}, {"ER", "03", "96"}};
  for (const auto& words : commands) {
    ScratchDir dir;
    PrepareAllCalls(dir);
    RunOptions small;
    small.fileSizeLimit = 100;
    RunResult run = dir.Run(words, small);
    EXPECT_EQ(run.exitCode, 2) << words[0] << run.out;
    EXPECT_NE(run.out.find("Kann den Bericht nicht schreiben"), std::string::npos) << words[0];
  }
}

}  // namespace
