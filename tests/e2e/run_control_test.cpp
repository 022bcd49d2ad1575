// Run control seen from outside: the command line, the usage and INFO pages, the fatal errors
// with their messages and exit codes, the watchdogs, the warning sound and the debug trace.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Starts the program with different command lines and clocks and checks what a caller sees: exit
// code, screen text, tones and trace file. RunDir supplies a minimal configuration and routes the
// tones into a log, At sets the clock, and Alarm gives the tones expected with a fatal error or
// the usage pages. Tests that need a missing configuration use ScratchDir directly, because the
// constructor of RunDir writes one. Exit code 0 also covers a watchdog that stops the run, so
// those tests compare the message or look for the report file as well.
constexpr char kConfig[] = "VERSION V0.08\r\n";
constexpr char kToneLog[] = "tones.log";

// A scratch directory with the smallest configuration that passes the version check.
struct RunDir {
  ScratchDir dir;
  RunDir() { dir.Write("Zalvaris.cfg", kConfig); }

  // Runs with the tone log in the scratch directory, so that every tone can be counted.
  RunResult Run(const std::vector<std::string>& words, RunOptions options = {}) const {
    // options is a copy, so the caller's object stays unchanged. A call through dir.Run bypasses
    // this line and sets no tone log.
    options.env["ZALVARIS_TONE_LOG"] = dir.path() + "/" + kToneLog;
    return dir.Run(words, options);
  }
  // A run without tones may leave no log at all, so a missing file counts as the empty string.
  std::string Tones() const { return dir.Exists(kToneLog) ? dir.Read(kToneLog) : ""; }
};

RunOptions At(const std::string& clock) {
  RunOptions options;
  options.clock = clock;
  return options;
}

std::string Alarm() { return ReadExpected("run_alarm_tones.log"); }

// The period report's title holds the day, month and year texts of the request.
std::string DayReportTitle(const std::string& dates) { return "Telefonkostenabrechnung f\x81r : " + dates + " "; }

}  // namespace

TEST(RunControl, NoWordsShowsTheUsagePagesWithSound) {
  RunDir run;
  RunResult r = run.Run({});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, ReadExpected("run_usage.out"));
  EXPECT_EQ(run.Tones(), Alarm());
}

TEST(RunControl, UnknownKeywordsShowTheUsagePages) {
  // VT is valid alone, so here the extra 05 is refused. TR takes up to day, month and year, so a
  // fourth number is one too many.
  const std::vector<std::string> lines[] = {{"VT", "05"}, {"TR", "05", "/MAIL"}, {"XR"}, {"TR", "1", "2", "3", "4"}};
  for (const auto& line : lines) {
    RunDir run;
    RunResult r = run.Run(line);
    EXPECT_EQ(r.exitCode, 255) << line[0];
    EXPECT_EQ(r.out, ReadExpected("run_usage.out")) << line[0];
  }
}

TEST(RunControl, HelpAndVersionAnswerWithoutConfigurationOrSound) {
  ScratchDir dir;  // no Zalvaris.cfg
  RunOptions options;
  options.env["ZALVARIS_TONE_LOG"] = dir.path() + "/" + kToneLog;
  options.locale = "C.UTF-8";
  RunResult help = dir.Run({"--help"}, options);
  EXPECT_EQ(help.exitCode, 0);
  // The literal is split after \x9c because a hex escape takes in all hex digits that follow, and
  // the b and e of the next word are such digits. The trace texts further down are split after
  // \x81 for the same reason.
  EXPECT_TRUE(help.out.starts_with(" Syntax : Zalvaris [Komandoschalter] \xc3\x9c" "bergabeparameter\n")) << help.out;
  EXPECT_TRUE(help.out.ends_with("  /MsgVonAdr=<ADR>        = <ADR>  wird als Absender  benutzt\n"));
  EXPECT_EQ(help.out.find('\x1b'), std::string::npos);  // no cursor moves: it reads well in a pipe
  RunResult version = dir.Run({"--version", "ignored"}, options);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("zalvaris 0\\.08 \\(built [0-9]{4}-[0-9]{2}-[0-9]{2}\\)\n")))
      << version.out;
  EXPECT_FALSE(dir.Exists(kToneLog));
  // Anywhere but first they are unknown words, as before.
  dir.Write("Zalvaris.cfg", kConfig);
  EXPECT_EQ(dir.Run({"/MAIL", "--help"}).exitCode, 255);
}

TEST(RunControl, InfoScreenInEitherCase) {
  for (const char* word : {"INFO", "info"}) {
    RunDir run;
    RunResult r = run.Run({word});
    EXPECT_EQ(r.exitCode, 0) << word;
    const std::string head =
        "Lese Configfile\x1b[2J\x1b[H\n\x1b[19C... Zalvaris Version 0.08 f\x81r Xenia ...\n\n"
        "          Source: src/run/console_pages.cpp\n Letzte \x8E" "nderung: ";
    // Must be an ASSERT: with output shorter than head, the substr(head.size()) below would throw
    // instead of reporting a failure.
    ASSERT_EQ(r.out.substr(0, head.size()), head) << word;
    // The stamps of the build: "Mon Mar 18 19:38:44 1996", "Mar 18 1996", "19:38:51".
    EXPECT_TRUE(std::regex_match(
        r.out.substr(head.size()), std::regex(
        "[A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [0-9]+\n"
        " Compilerlauf am: [A-Z][a-z][a-z] [ 0-9][0-9] [0-9]+ um [0-9][0-9]:[0-9][0-9]:[0-9][0-9] Uhr\n\n\n")))
        << r.out;
    EXPECT_FALSE(run.dir.Exists("ZalDebug.dat"));
    EXPECT_EQ(run.Tones(), "");
  }
}

TEST(RunControl, InfoCountsOnlyAsFirstWord) {
  RunDir run;
  RunResult r = run.Run({"/DEBUG", "INFO"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, ReadExpected("run_usage.out"));
}

TEST(RunControl, FatalErrorsOfTheCommandLine) {
  struct Case {
    std::vector<std::string> line;
    int exitCode;
    const char* expected;
  };
  // A line of switches without a report keyword ends with 102, even if the date switch lets any
  // day through; /MAIL alone has its own code 112. Code 100 stands for a date out of range: day 32
  // or month 13. The first number after ER is the month, so ER 13 fails where TR 13 would name a
  // day. NMR without a node gives 101.
  const Case cases[] = {
      {{"/DEBUG"}, 102, "run_fatal_102.out"},     {{"/DATUM=*.*.*"}, 102, "run_fatal_102.out"},
      {{"/MAIL"}, 112, "run_fatal_112.out"},      {{"TR", "32"}, 100, "run_fatal_100.out"},
      {{"TR", "15", "13"}, 100, "run_fatal_100.out"}, {{"ER", "13"}, 100, "run_fatal_100.out"},
      {{"NMR"}, 101, "run_fatal_101.out"},
  };
  for (const Case& c : cases) {
    RunDir run;
    RunResult r = run.Run(c.line);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.line[0];
    EXPECT_EQ(r.out, ReadExpected(c.expected)) << c.line[0];
    EXPECT_EQ(run.Tones(), Alarm()) << c.line[0];
  }
}

TEST(RunControl, MissingConfigurationIsFatal1) {
  ScratchDir dir;
  RunOptions options;
  options.env["ZALVARIS_TONE_LOG"] = dir.path() + "/" + kToneLog;
  RunResult r = dir.Run({"TR"}, options);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, ReadExpected("run_fatal_1.out"));
  EXPECT_EQ(dir.Read(kToneLog), Alarm());
}

TEST(RunControl, ConfigurationWithoutVersionIsFatal89) {
  RunDir run;
  // Overwrites the configuration from the constructor, so the file exists and can be read but has
  // no VERSION line.
  run.dir.Write("Zalvaris.cfg", "; nothing but a comment\r\n");
  RunResult r = run.Run({"TR"});
  EXPECT_EQ(r.exitCode, 89);
  EXPECT_EQ(r.out, ReadExpected("run_fatal_89.out"));
}

TEST(RunControl, WatchdogsEndQuietly) {
  struct Case {
    std::vector<std::string> line;
    const char* clock;
    const char* expected;
  };
  // 30 March is neither the 31st nor the last day of its month, and 18 March 1996 is a Monday, not
  // a Friday. The run stops with a message but with exit code 0 and no alarm.
  const Case cases[] = {
      {{"/DATUM=31.*.*", "TR"}, "1996-03-30 12:00:00", "run_watchdog_150.out"},
      {{"/datum=ldom", "TR"}, "1996-03-30 12:00:00", "run_watchdog_150.out"},
      {{"/TAG=Freitag", "TR"}, "1996-03-18 12:00:00", "run_watchdog_151.out"},
  };
  for (const Case& c : cases) {
    RunDir run;
    RunResult r = run.Run(c.line, At(c.clock));
    EXPECT_EQ(r.exitCode, 0) << c.line[0];
    EXPECT_EQ(r.out, ReadExpected(c.expected)) << c.line[0];
    EXPECT_EQ(run.Tones(), "") << c.line[0];
  }
}

TEST(RunControl, WatchdogsLetTheRightDaysThrough) {
  struct Case {
    std::vector<std::string> line;
    const char* clock;
    const char* report;
  };
  // The counterpart of the cases above. February 2000 has 29 days because 2000 is divisible by
  // 400, so LDOM must let the 29th through.
  const Case cases[] = {
      {{"/DATUM=*.*.*", "TR"}, "1996-03-30 12:00:00", "Tag_3003.096"},
      {{"/DATUM=LDOM", "TR"}, "1996-03-31 12:00:00", "Tag_3103.096"},
      {{"/DATUM=LDOM", "TR"}, "2000-02-29 12:00:00", "Tag_2902.000"},
      {{"/TAG=montag", "TR"}, "1996-03-18 12:00:00", "Tag_1803.096"},
  };
  for (const Case& c : cases) {
    RunDir run;
    RunResult r = run.Run(c.line, At(c.clock));
    EXPECT_EQ(r.exitCode, 0) << c.line[0] << " " << c.clock;
    EXPECT_TRUE(run.dir.Exists(c.report)) << c.line[0] << " " << c.clock;
    EXPECT_EQ(run.Tones(), "");
  }
}

TEST(RunControl, DayBeforeAcrossMonthsYearsAndTheYear2000) {
  struct Case {
    const char* clock;
    const char* report;
    const char* dates;
  };
  // The file name pads day and month to two digits, the title does not always. The day is never
  // padded, and the month loses its zero when the step back changes it: 1 March gives 29.2.96, but
  // 10 March gives 9.03.96. From 1 January the year steps back too, 2000 to 99.
  const Case cases[] = {
      {"1996-03-01 08:00:00", "Tag_2902.096", "29.2.96"},  {"1996-01-01 08:00:00", "Tag_3112.095", "31.12.95"},
      {"1996-03-10 08:00:00", "Tag_0903.096", "9.03.96"},  {"1996-03-02 08:00:00", "Tag_0103.096", "1.03.96"},
      {"2000-03-01 08:00:00", "Tag_2902.000", "29.2.00"},
      {"2000-01-01 08:00:00", "Tag_3112.099", "31.12.99"},
  };
  for (const Case& c : cases) {
    RunDir run;
    RunResult r = run.Run({"VT"}, At(c.clock));
    EXPECT_EQ(r.exitCode, 0) << c.clock;
    // Must be an ASSERT, since the title can only be looked for in a report that exists.
    ASSERT_TRUE(run.dir.Exists(c.report)) << c.clock;
    EXPECT_NE(run.dir.Read(c.report).find(DayReportTitle(c.dates)), std::string::npos) << c.clock;
  }
}

// Month 0 stands for the whole year and must not be refused as out of range the way month 13 is.
TEST(RunControl, SingleConnectionsOfAWholeYear) {
  RunDir run;
  RunResult r = run.Run({"ER", "0", "96"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.find("Fehler"), std::string::npos);
  EXPECT_EQ(run.Tones(), "");
}

// The width works out as (80 - 65) / 2 = 7 in whole numbers, hence the move by 7 columns. The
// figure in brackets varies, so a pattern is matched instead of fixed text.
TEST(RunControl, ClosingLineBelowTheScreen) {
  RunDir run;
  RunResult r = run.Run({"TR"});
  EXPECT_EQ(r.exitCode, 0);
  // Centred: 80 minus the 64 characters and the line break, halved.
  EXPECT_TRUE(std::regex_search(
      r.out, std::regex("\x1b\\[21;0H\x1b\\[7CDanke f\x81r die Benutzung von Zalvaris V0\\.08 f\x81r Xenia \\( "
             "  [0-9]\\.[0-9][0-9][0-9] \\)\n$")))
      << r.out.substr(r.out.size() > 200 ? r.out.size() - 200 : 0);
}

TEST(RunControl, TraceWithDebugFirst) {
  RunDir run;
  EXPECT_EQ(run.Run({"/DEBUG"}).exitCode, 102);
  EXPECT_EQ(run.dir.Read("ZalDebug.dat"), ReadExpected("run_trace_debug_first.dat"));
}

TEST(RunControl, TraceWithDebugLaterAndTwoRunsAppend) {
  // Both runs share one directory on purpose, so the second must add to the trace of the first.
  // With /DEBUG as the second word the trace starts later, which is why it has an expected text of
  // its own.
  RunDir run;
  EXPECT_EQ(run.Run({"/DATUM=*.*.*", "/DEBUG"}).exitCode, 102);
  EXPECT_EQ(run.dir.Read("ZalDebug.dat"), ReadExpected("run_trace_debug_second.dat"));
  EXPECT_EQ(run.Run({"/DEBUG"}).exitCode, 102);
  EXPECT_EQ(run.dir.Read("ZalDebug.dat"),
            ReadExpected("run_trace_debug_second.dat") + ReadExpected("run_trace_debug_first.dat"));
}

TEST(RunControl, TraceOfAWholeRunInOrder) {
  RunDir run;
  EXPECT_EQ(run.Run({"/DEBUG", "NR"}).exitCode, 0);
  std::string trace = run.dir.Read("ZalDebug.dat");
  const char* steps[] = {
      " Main: Lese das Configfile aus \r\n",
      " Main: Pr\x81" "fe die eingelesene Configversion \r\n",
      " Main: Initialisiere Tagesinformation \r\n",
      "Debug wurde von offset erkannt und korigiert \r\n",
      " Main: Zeichne den Rohscreen \r\n",
      " Main: Aufruf von TimeFile_Lesen \r\n",
      " Main: R\x81" "ckkehr TimeFile_lesen \r\n",
      " Main: Speicher f\x81r Nodelist freigegeben \r\n",
      " Main: Programm wird beendet \r\n",
      "Programm wird beendet mit Errorcode -> 0 \r\n",
  };
  // Each search starts where the previous step was found, so a step that comes too early is missed
  // and fails the test. Other lines may stand between the steps.
  size_t at = 0;
  for (const char* step : steps) {
    size_t found = trace.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << "\n" << trace;
    at = found;
  }
  EXPECT_TRUE(trace.ends_with("18.03.96 19:38:44 : Programm wird beendet mit Errorcode -> 0 \r\n")) << trace;
}

TEST(RunControl, NodeListLineOnlyForTheAllNodesReport) {
  RunDir run;
  EXPECT_EQ(run.Run({"/DEBUG", "TR"}).exitCode, 0);
  EXPECT_EQ(run.dir.Read("ZalDebug.dat").find("Nodelist"), std::string::npos);
}

TEST(RunControl, FatalErrorIsTheLastTraceLine) {
  RunDir run;
  EXPECT_EQ(run.Run({"/DEBUG", "TR", "32"}).exitCode, 100);
  std::string trace = run.dir.Read("ZalDebug.dat");
  EXPECT_TRUE(trace.ends_with("18.03.96 19:38:44 :   Error: Abnormal Programm exit mit Nummer -> 100 !! \r\n"))
      << trace;
}

TEST(RunControl, NoTraceFileWithoutDebug) {
  RunDir run;
  EXPECT_EQ(run.Run({"TR"}).exitCode, 0);
  EXPECT_EQ(run.Run({"TR", "32"}).exitCode, 100);
  EXPECT_FALSE(run.dir.Exists("ZalDebug.dat"));
}

TEST(RunControl, UnwritableTraceEndsWith255) {
  RunDir full;
  RunOptions no_room;
  // With a limit of 0 the trace file can be opened but takes no byte, so the first write fails.
  no_room.fileSizeLimit = 0;
  RunResult r = full.Run({"/DEBUG", "TR"}, no_room);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, ReadExpected("run_trace_unwritable.out"));
  EXPECT_EQ(full.Tones(), "");

  RunDir blocked;
  // A directory under the name of the trace file makes the opening itself fail. With /DEBUG first
  // this happens before the configuration is read, so the expected screen has no Lese Configfile.
  blocked.dir.MakeDir("ZalDebug.dat");
  r = blocked.Run({"/DEBUG", "TR"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, ReadExpected("run_trace_unwritable.out"));

  // Switched on later, the trace fails at its first line, after the configuration was read.
  RunDir later;
  later.dir.MakeDir("ZalDebug.dat");
  r = later.Run({"TR", "/DEBUG"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(r.out, "Lese Configfile" + ReadExpected("run_trace_unwritable.out"));
}
