// The report files as bytes: period reports of every kind, interim, single-connection and
// all-nodes reports, and the runs that cannot write their report.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "report_calls.h"

namespace {

// Runs the program on time files with known calls and compares the reports it leaves behind, byte
// for byte, with stored expected texts. A test fills a scratch directory with a configuration and
// time files, passes the command words to Run, then reads the exit code and the report.
// Configurations from ConfigWith already hold KOSTLOG rep, so a test that wants another directory
// adds a second KOSTLOG line, which has to win over the first. The failure tests look at exit code
// 2 and the message instead of the report.
struct PeriodCase {
  std::vector<std::string> words;
  std::string file;
  std::string expected;
  std::string extraConfig;
};

TEST(PeriodReport, EveryKindWritesItsFileWithItsTitleAndFigures) {
  // A name keeps at most eight characters before the dot: September gives Septembe, 2:240/512
  // gives 2_240_51. The extension is a 0 and the last two digits of the year. TR without a date
  // takes the day from the clock of the run, here 18 March 1996, the day of the ten calls.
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
    // Some kinds share a file name: MR 03 96 and VMR 1 03 96 both write Maerz.096, NMR and NJR
    // both write 2_240_51.096. A directory per case keeps one report from passing for another.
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
  // The bare KOSTLOG follows the KOSTLOG rep of ConfigWith and must replace it. No rep directory
  // is made, so the report has to appear beside the configuration.
  dir.Write("Zalvaris.cfg", ConfigWith("KOSTLOG\r\nXENIATIMEFILE calls.tim\r\n"));
  dir.Write("calls.tim", AllCalls());
  EXPECT_EQ(dir.Run({"TR", "17", "03", "96"}).exitCode, 0);
  EXPECT_EQ(dir.Read("Tag_1703.096"), ReadExpected("report_day"));
}

TEST(InterimReport, AppendsOneBlockPerTimeFileOverTwoRuns) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg",
            ConfigWith("ZWISCHENBERICHT 1\r\nXENIATIMEFILE t1.tim\r\nXENIATIMEFILE t2.tim\r\nXENIATIMEFILE logs/t3.tim\r\n"));
  // Only the calls in t1 and t2 fall on 17 March; kCallE in t3 is from the 2nd. The result must
  // equal the day report made from AllCalls, which also holds kNoCall on the 17th, so that line
  // may not change the report.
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
  // The last two addresses differ by one character, 20 against 21 in length, so any effect of the
  // length on the listing shows in the compared bytes.
  dir.Write("e1.tim", std::string(kCallA) + kCallB +
                          "17 Mar 1996 13:01:10  Mailed +49-241-5 (2:2410/35.7@fidonet1) OK 1:00 min.\r\n"
                          "17 Mar 1996 14:01:10  Mailed +49-241-5 (2:2410/35.7@fidonet12) OK 1:00 min.\r\n");
  // kCallF is from February and falls outside the request, which leaves kCallC, a call without a
  // node, as the one March call of this file.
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
  // The interim switch is on so that the List check below proves something. Node 2:2410/35 calls
  // in both files, so its totals must span them: 120 + 59 = 179 seconds and 2 + 1 = 3 units.
  dir.Write("Zalvaris.cfg", ConfigWith("ZWISCHENBERICHT 1\r\nXENIATIMEFILE n1.tim\r\nXENIATIMEFILE n2.tim\r\n"));
  dir.Write("n1.tim", std::string(kCallA) + kCallB + kNoCall + kCallC);
  dir.Write("n2.tim", std::string(kCallE) + kCallF + kCallG);
  dir.MakeDir("rep");
  EXPECT_EQ(dir.Run({"NR"}).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/AllNode.ber"), ReadExpected("report_all_nodes"));
  EXPECT_EQ(dir.List("rep"), std::vector<std::string>{"AllNode.ber"}) << "no interim report for this kind";
}

// 17 March 1996 is a Sunday, 17 March 1997 a Monday. In the City zone a unit lasts 60 s at the
// weekend and 48 s on working days, so the same 240 s call is 4 units on the one day and 5 on the
// other, whether the two lines follow each other in one time file or one file ends with the
// Sunday and the next begins with the Monday.
TEST(AllNodesReport, TheSameDayAndMonthInTheNextYearIsADayOfItsOwn) {
  std::string config = "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\nTB_0_NAME City\r\n";
  for (int band = 1; band <= 5; ++band)
    config += "TB_0_TARIFDAUER_" + std::to_string(band) + (band == 2 ? " 48\r\n" : " 60\r\n");
  // One digit per hour selects the band, so the hour of the call has no influence and only the
  // kind of day decides between 48 and 60 seconds.
  config += "TB_0_WOCHENSTRUCT 222222222222222222222222\r\nTB_0_WOCHENENDSTRUCT 111111111111111111111111\r\n"
            "VORWAHL_TB_0 0241\r\n";
  const std::string sunday = "17 Mar 1996 10:04:00  Mailed +49-241-1 (2:2410/35) OK 4:00 min.\r\n";
  const std::string monday = "17 Mar 1997 10:04:00  Mailed +49-241-1 (2:2410/36) OK 4:00 min.\r\n";
  // A map iterates in key order, so n1.tim is written and configured before n2.tim and the Sunday
  // is read first in both layouts.
  const std::map<std::string, std::string> layouts[] = {
      {{"n1.tim", sunday + monday}},
      {{"n1.tim", sunday}, {"n2.tim", monday}},
  };
  for (const auto& files : layouts) {
    ScratchDir dir;
    std::string timeFiles;
    for (const auto& [name, lines] : files) {
      dir.Write(name, lines);
      timeFiles += "XENIATIMEFILE " + name + "\r\n";
    }
    dir.Write("Zalvaris.cfg", config + timeFiles);
    dir.MakeDir("rep");
    EXPECT_EQ(dir.Run({"NR"}).exitCode, 0) << files.size() << " files";
    EXPECT_EQ(dir.Read("rep/AllNode.ber"), ReadExpected("report_all_nodes_two_years")) << files.size() << " files";
  }
}

TEST(AllNodesReport, NoNodeFound) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE n1.tim\r\n"));
  // The line names node 2:2410/998, yet the report must list no node: a charge without a
  // connection does not count as a call.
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
    // Replaces the configuration that PrepareAllCalls wrote. A path below a plain file can neither
    // exist nor be created, so the report cannot be opened.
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
    // Here rep exists and the report can be opened, but the size limit stops the writing partway.
    // This catches a writer that checks only the opening.
    RunOptions small;
    small.fileSizeLimit = 100;
    RunResult run = dir.Run(words, small);
    EXPECT_EQ(run.exitCode, 2) << words[0] << run.out;
    EXPECT_NE(run.out.find("Kann den Bericht nicht schreiben"), std::string::npos) << words[0];
  }
}

}  // namespace
