// What a new user gets wrong, run as a new user runs it: the example system with one mistake at a
// time. Each mistake ends in a warning or an error that names it, with the documented exit code;
// where the run goes on, the report is the one the run would write had the mistake's line been
// left out (a warning changes no byte of it), or, for what is now read as meant, the correct one.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

std::string SourceFile(const std::string& rel) {
  std::ifstream in(std::string(ZALVARIS_SOURCE_DIR) + "/" + rel, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The example configuration with every occurrence of `from` replaced by `to`.
std::string ExampleConfig(const std::string& from = {}, const std::string& to = {}) {
  std::string config = SourceFile("examples/Zalvaris.cfg");
  if (from.empty()) return config;
  size_t at = config.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) config.replace(at, from.size(), to);
  return config;
}

// A scratch copy of the example system with this configuration, and the first time file's lines
// when they are given.
void SetUpExample(const ScratchDir& dir, const std::string& config, const std::string& line1 = {}) {
  dir.Write("Zalvaris.cfg", config);
  dir.Write("xenia/line1.tim", line1.empty() ? SourceFile("examples/xenia/line1.tim") : line1);
  dir.Write("xenia/line2.tim", SourceFile("examples/xenia/line2.tim"));
  dir.MakeDir("reports");
}

struct Mistake {
  const char* name;
  std::string config;               // the example's, with the mistake
  std::vector<std::string> words;   // the command line
  int exitCode;
  std::string err;                  // a line that standard error must hold ("" for none at all)
  std::string report;               // the report file the run writes, or "" for none
  // The same report from a run without the mistake: this configuration and these words...
  std::string referenceConfig;
  std::vector<std::string> referenceWords;
  // ...or, where no such run exists, a text the report must hold.
  std::string reportHolds = {};
  std::string line1 = {};           // the first time file's lines, when not the example's
};

// Five call lines of March 1996 whose durations a damaged line made absurd.
std::string DamagedDurations() {
  std::string lines;
  for (int day = 4; day <= 8; ++day)
    lines += "0" + std::to_string(day) + " Mar 1996 03:40:49  Mailed +49-2421-55501 (2:2410/35) OK 99999999:99 min.\n";
  return lines;
}

}  // namespace

TEST(InputMistakes, EachIsNamedAndTheReportStaysAsItWouldBe) {
  const std::vector<std::string> month = {"MR", "03", "96"};
  const std::string example = ExampleConfig();
  const std::string damagedConfig = ExampleConfig("XENIATIMEFILE xenia/line2.tim\n", "");
  const std::vector<Mistake> mistakes = {
      {"mistyped time-file key", ExampleConfig("XENIATIMEFILE xenia/line2.tim", "XENIATIMFILE xenia/line2.tim"), month, 0,
       "Zalvaris.cfg:12: Warnung: unbekannter Schl\x81ssel XENIATIMFILE; meinten Sie XENIATIMEFILE?\n",
       "reports/Maerz.096", ExampleConfig("XENIATIMEFILE xenia/line2.tim", ""), month},
      {"mistyped report directory", ExampleConfig("KOSTLOG reports", "KOSTLOK reports"), month, 0,
       "Zalvaris.cfg:15: Warnung: unbekannter Schl\x81ssel KOSTLOK; meinten Sie KOSTLOG?\n", "Maerz.096",
       ExampleConfig("KOSTLOG reports", ""), month},
      {"decimal comma in the unit price", ExampleConfig("EINHEITENPREIS 0.12", "EINHEITENPREIS 0,12"), month, 0, "",
       "reports/Maerz.096", example, month},
      {"decimal comma in a unit length", ExampleConfig("TB_2_TARIFDAUER_2 13.5", "TB_2_TARIFDAUER_2 13,5"), month, 0,
       "", "reports/Maerz.096", example, month},
      {"four-digit year", example, {"MR", "3", "1996"}, 0, "", "reports/Maerz.096", example, month},
      {"day report of a day February lacks", example, {"TR", "31", "02", "96"}, 100,
       "zalvaris: Fehler 100: Falsche Angabe im Datum gefunden !!\n", "", "", {}},
      {"week report up to a day February lacks", example, {"WR", "31", "02", "96"}, 100,
       "zalvaris: Fehler 100: Falsche Angabe im Datum gefunden !!\n", "", "", {}},
      {"date watchdog that is no date", example, {"/DATUM=foo", "TR"}, 255,
       "zalvaris: Fehler 255: /DATUM=foo: kein Datum der Form TT.MM.JJ (Joker *), LDOM oder LastDayOfMonth\n", "",
       "", {}},
      {"date watchdog in a word the program does not know", example, {"/DATUM=LastDay", "TR"}, 255,
       "zalvaris: Fehler 255: /DATUM=LastDay: kein Datum der Form TT.MM.JJ (Joker *), LDOM oder LastDayOfMonth\n",
       "", "", {}},
      {"weekday watchdog in English", example, {"/TAG=Saturday", "TR"}, 255,
       "zalvaris: Fehler 255: /TAG=Saturday: kein Wochentag; erlaubt sind Montag, Dienstag, Mittwoch, Donnerstag, "
       "Freitag, Samstag (Sonnabend), Sonntag\n",
       "", "", {}},
      {"missing report directory", ExampleConfig("KOSTLOG reports", "KOSTLOG berichte"), month, 2,
       "zalvaris: Fehler 2: Kann den Bericht nicht schreiben: berichte/Maerz.096: No such file or directory\n", "",
       "", {}},
      {"report directory that is a file", ExampleConfig("KOSTLOG reports", "KOSTLOG Zalvaris.cfg"), month, 2,
       "zalvaris: Fehler 2: Kann den Bericht nicht schreiben: Zalvaris.cfg/Maerz.096: Not a directory\n", "", "", {}},
      {"missing message area", example, {"/MAIL", "MR", "03", "96"}, 110,
       "zalvaris: Fehler 110: Die angegebene MsgArea kann nicht ge\x94" "ffnet werden (nicht vorhanden): "
       "msgbase/kosten: No such file or directory\n",
       "", "", {}},
      {"unknown message type", ExampleConfig("MSGTYPE SDM", "MSGTYPE JAM"), {"/MAIL", "MR", "03", "96"}, 110,
       "zalvaris: Fehler 110: Die angegebene MsgArea kann nicht ge\x94" "ffnet werden (MSGTYPE JAM ist weder SQUISH "
       "noch SDM): msgbase/kosten\n",
       "", "", {}},
      {"message area that is no Squish base", ExampleConfig("MSGTYPE SDM", "MSGTYPE Squish"),
       {"/MAIL", "MR", "03", "96"}, 110,
       "zalvaris: Fehler 110: Die angegebene MsgArea kann nicht ge\x94" "ffnet werden (keine oder eine besch\x84" "digte "
       "Squish-Area): msgbase/kosten\n",
       "", "", {}},
      // A duration beyond the 32-bit range is read as the largest one; five of them add up to
      // 5 * 2147483647 seconds, never to a negative total. Each line is named.
      {"damaged durations", damagedConfig, month, 0,
       "xenia/line1.tim:5: Warnung: eine Verbindung von 2147483647 Sekunden, l\x84nger als ein Tag", "reports/Maerz.096",
       "", {}, "Die Anzahl der Connect Sekunden ........... : 10737418235\n", DamagedDurations()},
      {"-h", example, {"-h"}, 0, "", "", "", {}},
      {"-V", example, {"-V"}, 0, "", "", "", {}},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.name);
    ScratchDir dir;
    SetUpExample(dir, m.config, m.line1);
    if (m.config.find("MSGTYPE Squish") != std::string::npos) {
      dir.Write("msgbase/kosten.sqd", "no Squish base\n");
      dir.Write("msgbase/kosten.sqi", "");
    }
    // Plain lines, as from cron or a service: a fatal error is then one line on standard error.
    RunOptions plain;
    plain.env["ZALVARIS_SCREEN"] = "plain";
    RunResult run = dir.Run(m.words, plain);
    EXPECT_EQ(run.exitCode, m.exitCode) << run.err;
    if (m.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(m.err), std::string::npos) << run.err;
    }
    if (m.words[0] == "-h" || m.words[0] == "-V") {
      EXPECT_EQ(run.out, dir.Run({m.words[0] == "-h" ? "--help" : "--version"}).out);
      continue;
    }
    if (m.report.empty()) continue;
    ASSERT_TRUE(dir.Exists(m.report)) << m.report;
    if (!m.reportHolds.empty()) {
      EXPECT_NE(dir.Read(m.report).find(m.reportHolds), std::string::npos) << dir.Read(m.report);
      continue;
    }
    ScratchDir reference;
    SetUpExample(reference, m.referenceConfig);
    ASSERT_EQ(reference.Run(m.referenceWords).exitCode, 0);
    EXPECT_EQ(dir.Read(m.report), reference.Read(m.report));
  }
}

TEST(InputMistakes, HelpNamesEveryKeywordOptionVariableAndExitCode) {
  ScratchDir dir;
  RunResult help = dir.Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* word : {"VORTAGESREPORT           VT", "TAGESREPORT              TR", "WOCHENREPORT             WR",
                           "MONATSREPORT             MR", "VERSETZTERMONATSREPORT   VMR", "JAHRESREPORT             JR",
                           "NODEMONATSREPORT         NMR", "NODEJAHRESREPORT         NJR", "NODEREPORT               NR",
                           "EINZELVERBINDUNGSREPORT  ER", "INFO", "/Debug", "/Mail", "--help, -h", "--version, -V",
                           "--check", "--screen=", "ZALVARIS_SCREEN", "NO_COLOR", "ZALVARIS_TONE_LOG",
                           "LC_ALL", "Exit-Codes", " 110 ", " 255 "})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

TEST(ConfigurationCheck, ExampleHasNoProblem) {
  ScratchDir dir;
  SetUpExample(dir, ExampleConfig());
  dir.MakeDir("msgbase/kosten");  // the example's message area
  RunResult run = dir.Run({"--check"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(dir.List("reports").empty());  // no time file read, no report written
}

TEST(ConfigurationCheck, NamesEveryProblemWithItsLine) {
  ScratchDir dir;
  std::string config = ExampleConfig("KOSTLOG reports", "KOSTLOK reports");
  config.replace(config.find("SMALLLOG 1"), 10, "SMALLLOG ja");
  config.replace(config.find("TB_1_WOCHENSTRUCT 445553333111222222333444"), 42, "TB_1_WOCHENSTRUCT 44555333311122222233344");
  config.replace(config.find("EINHEITENPREIS 0.12"), 19, "EINHEITENPREIS 12Pf");
  config += "GRAFIK 0\n";
  SetUpExample(dir, config);
  dir.MakeDir("msgbase/kosten");  // the example's message area
  RunResult run = dir.Run({"--check"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out,
            "Zalvaris.cfg:15: Warnung: unbekannter Schl\x81ssel KOSTLOK; meinten Sie KOSTLOG?\n"
            "Zalvaris.cfg:20: Warnung: SMALLLOG erwartet eine ganze Zahl, nicht \"ja\"; gelesen wird 0\n"
            "Zalvaris.cfg:33: Warnung: EINHEITENPREIS erwartet eine Zahl wie 0.12 oder 13,5, nicht \"12Pf\"\n"
            "Zalvaris.cfg:57: Warnung: TB_1_WOCHENSTRUCT erwartet 24 Ziffern von 1 bis 5 (ein Tarifband je Stunde), "
            "nicht \"44555333311122222233344\" (23 Zeichen)\n"
            "Zalvaris.cfg:128: Warnung: Schl\x81ssel GRAFIK doppelt (zuerst in Zeile 30); es gilt der Wert dieser Zeile\n"
            "Zalvaris.cfg:57: Fehler: Die Tarifzone 1 ist unvollst\x84ndig (TB_1_WOCHENSTRUCT fehlt oder ist falsch); so "
            "bricht jeder Lauf mit Fehler 3 ab\n");
}

TEST(ConfigurationCheck, MissingConfigurationIsAProblem) {
  ScratchDir dir;
  RunResult run = dir.Run({"--check"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Zalvaris.cfg: Fehler: nicht zu lesen: No such file or directory\n");
}
