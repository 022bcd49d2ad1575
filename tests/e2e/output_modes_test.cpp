// The output modes seen from outside: plain lines where standard output is no terminal, the paced
// status screen on a slow terminal, the choice by --screen= and ZALVARIS_SCREEN, NO_COLOR, and an
// interrupted run that leaves a usable terminal and no temporary files.
#include <signal.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"
#include "report_calls.h"

namespace {

using namespace std::literals;

// The calls of the report tests, an interim report per time file, and both exports.
void PrepareRun(const ScratchDir& dir, const std::string& extra = "") {
  dir.Write("Zalvaris.cfg",
            ConfigWith("XENIATIMEFILE calls.tim\r\nZWISCHENBERICHT 1\r\nCSVEXPORT 1\r\nGRAFIK 1\r\n" + extra));
  dir.Write("calls.tim", std::string(kCallA) + kCallB + kCallC);
  dir.MakeDir("rep");
}

RunOptions Mode(const std::string& screen, const std::string& locale = "C.UTF-8") {
  RunOptions options;
  options.env["ZALVARIS_SCREEN"] = screen;
  options.locale = locale;
  return options;
}

// Where bytes holds a control byte other than the line break (ESC among them); npos if nowhere.
size_t ControlByteAt(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return i;
  }
  return std::string::npos;
}

// The summary's last figure is the run's time.
const std::regex kSummary("Fertig: 3 Verbindungen, 7 Einheiten, 0\\.84 DM \\( [0-9]+\\.[0-9]{3} s \\)\n");

TEST(PlainLines, AMonthReportTellsWhatItDoesReadsAndWrites) {
  ScratchDir dir;
  PrepareRun(dir);
  RunResult run = dir.Run({"MR", "03", "96"}, Mode("auto"));  // standard output is a pipe
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  const std::string head =
      "Erstelle Monatsreport (MR 03 96): Telefonkostenabrechnung f\xC3\xBCr : Maerz 96\n"
      "Zeitdatei calls.tim: 3 Zeilen gelesen, 3 Verbindungen gez\xC3\xA4hlt\n"
      "Zwischenbericht: rep/zwischen.ber\n"
      "Bericht: rep/Maerz.096\n"
      "CSV-Export: rep/Maerz.096.csv\n"
      "Grafik: rep/Maerz.096.svg\n";
  ASSERT_EQ(run.out.substr(0, head.size()), head);
  EXPECT_TRUE(std::regex_match(run.out.substr(head.size()), kSummary)) << run.out;
  // The same report, byte for byte, as with the screen.
  std::string report = dir.Read("rep/Maerz.096");
  ASSERT_EQ(dir.Run({"MR", "03", "96"}).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/Maerz.096"), report);
}

// The all-nodes report counts every call of every file: each file's line says how many were its
// own (they once all said 0), and together they make the run's total.
TEST(PlainLines, TheAllNodesReportNamesTheCallsOfEachFile) {
  ScratchDir dir;
  PrepareRun(dir, "XENIATIMEFILE second.tim\r\n");
  dir.Write("second.tim", std::string(kCallB) + "18 Mar 1996 10:00:00  Connected to +49-241-1 (dialback)\n");
  RunResult run = dir.Run({"NR"}, Mode("plain"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Zeitdatei calls.tim: 3 Zeilen gelesen, 3 Verbindungen gez\xC3\xA4hlt\n"
                         "Zeitdatei second.tim: 2 Zeilen gelesen, 1 Verbindungen gez\xC3\xA4hlt\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Fertig: 4 Verbindungen, "), std::string::npos) << run.out;
}

// Every report kind: nothing but text and line breaks, and the files it wrote named.
TEST(PlainLines, EveryReportKindWritesTextOnlyAndNamesItsFiles) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {{"VT"}, {"Bericht: rep/Tag_1703.096", "Zwischenbericht: rep/zwischen.ber", "Grafik: rep/Tag_1703.096.svg"}},
      {{"TR", "17", "03", "96"}, {"Bericht: rep/Tag_1703.096", "CSV-Export: rep/Tag_1703.096.csv"}},
      {{"WR", "18", "03", "96"}, {"Bericht: rep/W18_03.096"}},
      {{"VMR", "10", "03", "96"}, {"Bericht: rep/Maerz.096"}},
      {{"JR", "96"}, {"Bericht: rep/Jahresbe.096"}},
      {{"NMR", "2:2410/35", "03", "96"}, {"Bericht: rep/2_2410_3.096"}},
      {{"NJR", "2:2410/35", "96"}, {"Bericht: rep/2_2410_3.096"}},
      {{"NR"}, {"Bericht: rep/AllNode.ber", "CSV-Export: rep/AllNode.ber.csv"}},
      {{"ER", "03", "96"}, {"Einzelverbindungsnachweis: rep/einzel.ber", "CSV-Export: rep/einzel.ber.csv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    ScratchDir dir;
    PrepareRun(dir);
    RunResult run = dir.Run(c.words, Mode("plain"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ControlByteAt(run.out), std::string::npos) << run.out;
    for (const std::string& line : c.named) EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Fertig: "), std::string::npos) << run.out;
  }
}

// Each failure: one line on standard error with its number and the screen's German text, nothing
// that acts on a terminal, and the exit code the screen's run ends with.
TEST(PlainLines, EveryFailureIsOneLineWithItsNumber) {
  std::string gone = ConfigWith("XENIATIMEFILE calls.tim\r\n");
  gone.replace(gone.find("KOSTLOG rep"), 11, "KOSTLOG gone/rep");
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::optional<std::string> config;  // the run's usual one when not given; "" for none at all
    int exitCode;
    const char* line;
  };
  const Case cases[] = {
      {"no Zalvaris.cfg", {"MR"}, "", 1,
       "zalvaris: Fehler 1: Kann Zalvaris.cfg nicht \xC3\xB6" "ffnen: Zalvaris.cfg: No such file or directory\n"},
      {"wrong version", {"MR"}, "VERSION V0.07\r\n", 89,
       "zalvaris: Fehler 89: Die Version des Config Files stimmt nicht mit der ben\xC3\xB6tigten \xC3\xBC"
       "berein (ben\xC3\xB6tigt V0.08, eingelesen V0.07)\n"},
      {"wrong date", {"TR", "32", "03", "96"}, {}, 100, "zalvaris: Fehler 100: Falsche Angabe im Datum gefunden !!\n"},
      {"node report without node", {"NMR"}, {}, 101,
       "zalvaris: Fehler 101: Die Nodeangabe die berechnet werden soll ist in einer falschen Syntax oder zu kurz "
       "eingegeben worden\n"},
      {"only switches", {"/DEBUG"}, {}, 102,
       "zalvaris: Fehler 102: Es wurden nur Komandoschalter angegeben. Zur korekten Funktion ist aber auch ein "
       "Parameter n\xC3\xB6tig...\n"},
      {"report directory missing", {"MR", "03", "96"}, gone, 2,
       "zalvaris: Fehler 2: Kann den Bericht nicht schreiben: gone/rep/Maerz.096: No such file or directory\n"},
      {"time file missing", {"MR", "03", "96"}, ConfigWith("XENIATIMEFILE missing.tim\r\n"), 255,
       "zalvaris: Fehler 255: Kann die Zeitdatei nicht \xC3\xB6" "ffnen: missing.tim: No such file or directory\n"},
      {"message area missing", {"/MAIL", "MR", "03", "96"},
       ConfigWith("XENIATIMEFILE calls.tim\r\nMSGTYPE SDM\r\nMSGPFAD nowhere\r\n"), 110,
       "zalvaris: Fehler 110: Die angegebene MsgArea kann nicht ge\xC3\xB6" "ffnet werden (nicht vorhanden): nowhere: "
       "No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    PrepareRun(dir);
    if (c.config) dir.Write("Zalvaris.cfg", *c.config);
    if (c.config && c.config->empty()) std::remove((dir.path() + "/Zalvaris.cfg").c_str());
    RunResult plain = dir.Run(c.words, Mode("plain"));
    EXPECT_EQ(plain.exitCode, c.exitCode);
    EXPECT_EQ(plain.err, c.line);
    EXPECT_EQ(ControlByteAt(plain.out), std::string::npos) << plain.out;
    EXPECT_EQ(dir.Run(c.words, Mode("every")).exitCode, c.exitCode);
  }
}

TEST(PlainLines, PagesComeAsPlainTextWithoutWaiting) {
  ScratchDir dir;
  PrepareRun(dir);
  RunResult usage = dir.Run({}, Mode("plain"));
  EXPECT_EQ(usage.exitCode, 255);
  EXPECT_NE(usage.out.find(" Syntax :"), std::string::npos);
  EXPECT_EQ(usage.out.find("Weiter mit einer Taste"), std::string::npos);
  RunResult info = dir.Run({"INFO"}, Mode("plain"));
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_NE(info.out.find("... Zalvaris Version 0.08 f\xC3\xBCr Xenia ..."), std::string::npos) << info.out;
  for (const RunResult* run : {&usage, &info}) EXPECT_EQ(ControlByteAt(run->out), std::string::npos) << run->out;
}

TEST(OutputMode, TheOptionWinsAndAnUnknownValueIsAUsageError) {
  ScratchDir dir;
  PrepareRun(dir);
  RunResult chosen = dir.Run({"--screen=plain", "MR", "03", "96"}, Mode("every"));
  EXPECT_EQ(chosen.exitCode, 0);
  EXPECT_EQ(chosen.out.rfind("Erstelle Monatsreport (MR 03 96)", 0), 0u) << chosen.out;
  RunResult option = dir.Run({"--screen=bunt", "MR"}, Mode("every"));
  EXPECT_EQ(option.exitCode, 255);
  EXPECT_EQ(option.out, "");
  EXPECT_EQ(option.err,
            "zalvaris: Fehler 255: --screen=bunt: unbekannte Bildschirmausgabe; erlaubt sind auto, paced, plain und every\n");
  RunResult environment = dir.Run({"MR"}, Mode("jeder"));
  EXPECT_EQ(environment.exitCode, 255);
  EXPECT_EQ(environment.err,
            "zalvaris: Fehler 255: ZALVARIS_SCREEN=jeder: unbekannte Bildschirmausgabe; erlaubt sind auto, paced, plain "
            "und every\n");
  // Values are read in any case.
  RunResult capitals = dir.Run({"--screen=PLAIN", "MR", "03", "96"}, Mode("Every"));
  EXPECT_EQ(capitals.exitCode, 0);
  EXPECT_EQ(capitals.out.rfind("Erstelle Monatsreport (MR 03 96)", 0), 0u) << capitals.out;
  // The screen painted after every call; only the closing line's seconds may differ.
  EXPECT_EQ(dir.Run({"MR", "03", "96"}, Mode("Every")).out.size(), dir.Run({"MR", "03", "96"}, Mode("every")).out.size());
}

TEST(OutputMode, NoColorDrawsTheScreenWithoutColours) {
  ScratchDir dir;
  PrepareRun(dir);
  RunOptions options = Mode("every");
  RunResult coloured = dir.Run({"MR", "03", "96"}, options);
  options.env["NO_COLOR"] = "1";
  RunResult plain = dir.Run({"MR", "03", "96"}, options);
  EXPECT_NE(coloured.out.find("\x1b[0;36;40m"), std::string::npos);
  EXPECT_EQ(plain.out.find("\x1b[0;"), std::string::npos);
  EXPECT_EQ(plain.out.find("\x1b[0m"), std::string::npos);
  EXPECT_NE(plain.out.find("Gesamtwerte"), std::string::npos);
  options.env["NO_COLOR"] = "";  // set but empty asks for nothing
  EXPECT_EQ(dir.Run({"MR", "03", "96"}, options).out.size(), coloured.out.size());
}

// A year of calls, ten a day, to many nodes: enough for a run that lasts.
std::string YearOfCalls(int repeats) {
  std::string calls;
  char line[128];
  for (int r = 0; r < repeats; ++r) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 28; ++day) {
        for (int call = 0; call < 10; ++call) {
          std::snprintf(line, sizeof line, "%02d %s 1996 %02d:%02d:10  Mailed +49-241-%d (2:2410/%d) OK %d:%02d min.\r\n",
                        day, &"Jan\0Feb\0Mar\0Apr\0May\0Jun\0Jul\0Aug\0Sep\0Oct\0Nov\0Dec"[4 * (month - 1)], 8 + call,
                        r % 60, 1000 + r, call + 10 * r, 1 + call, r % 60);
          calls += line;
        }
      }
    }
  }
  return calls;
}

// A terminal that takes a kilobyte every 2 ms (a slow link) holds the paced screen's run up by
// little: the run takes less than twice its time with its screen going to a pipe that is read at
// once, and sends its terminal a small part of what painting every call would.
TEST(PacedScreen, ASlowTerminalDoesNotSlowTheRun) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE calls.tim\r\n"));
  dir.Write("calls.tim", YearOfCalls(60));  // 201,600 calls
  dir.MakeDir("rep");
  RunResult fast = dir.Run({"JR", "96"}, Mode("paced"));
  ASSERT_EQ(fast.exitCode, 0);
  TerminalReader slow;
  slow.piece = 1024;
  slow.pauseMs = 2;
  RunResult paced = dir.RunInTerminal({"JR", "96"}, slow, Mode("paced"));
  EXPECT_EQ(paced.exitCode, 0) << paced.err;
  EXPECT_LT(paced.seconds, 2 * fast.seconds) << "to a pipe " << fast.seconds << " s";
  EXPECT_LT(paced.out.size(), 201600u * 150 / 100) << "bytes to the terminal";
}

// A year report of 201,600 calls, with its CSV export, in a terminal that sends the signal once it
// has taken that many bytes.
RunResult InterruptedYearReport(const ScratchDir& dir, int signal, size_t after, const std::string& mode) {
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE calls.tim\r\nCSVEXPORT 1\r\n"));
  dir.Write("calls.tim", YearOfCalls(60));
  dir.MakeDir("rep");
  TerminalReader reader;
  reader.signal = signal;
  reader.signalAfter = after;
  return dir.RunInTerminal({"JR", "96"}, reader, Mode(mode));
}

// A terminal smaller than the screen's 80 x 25 gets plain lines in auto, as a pipe does; the
// screen is drawn from 80 x 25 on.
TEST(OutputMode, ATerminalSmallerThanTheScreenGetsPlainLines) {
  ScratchDir dir;
  PrepareRun(dir);
  struct Size {
    unsigned short rows, columns;
    bool screen;
  };
  for (Size size : {Size{24, 80, false}, Size{25, 79, false}, Size{20, 60, false}, Size{25, 80, true},
                    Size{50, 132, true}}) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
    TerminalReader reader;
    reader.rows = size.rows;
    reader.columns = size.columns;
    RunResult run = dir.RunInTerminal({"MR", "03", "96"}, reader, Mode("auto"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (size.screen) {
      EXPECT_NE(run.out.find("\x1b[2J"), std::string::npos);
      continue;
    }
    // The terminal turns each line break into CR LF.
    EXPECT_EQ(run.out.rfind("Erstelle Monatsreport (MR 03 96): Telefonkostenabrechnung f\xC3\xBCr : Maerz 96\r\n", 0), 0u)
        << run.out;
    EXPECT_EQ(ControlByteAt(std::regex_replace(run.out, std::regex("\r\n"), "\n")), std::string::npos) << run.out;
  }
}

// A UTF-8 locale that is named but not installed: the name says what the terminal shows.
TEST(PlainLines, AUtf8LocaleIsKnownByItsNameAlone) {
  ScratchDir dir;
  PrepareRun(dir);
  RunResult named = dir.Run({"MR", "03", "96"}, Mode("plain", "xx_YY.UTF-8"));
  EXPECT_EQ(named.exitCode, 0);
  EXPECT_NE(named.out.find("3 Verbindungen gez\xC3\xA4hlt"), std::string::npos) << named.out;
  RunResult latin = dir.Run({"MR", "03", "96"}, Mode("plain", "xx_YY.ISO-8859-1"));
  EXPECT_NE(latin.out.find("3 Verbindungen gez\x84hlt"), std::string::npos) << latin.out;
}

// A signal that ends a run of plain lines says so on standard error, so that the log does not
// just stop.
TEST(PlainLines, ASignalEndsTheLogWithALineSayingSo) {
  const std::pair<int, const char*> cases[] = {
      {SIGINT, "zalvaris: Lauf durch SIGINT abgebrochen (Exit-Code 130)\n"},
      {SIGTERM, "zalvaris: Lauf durch SIGTERM abgebrochen (Exit-Code 143)\n"},
      {SIGHUP, "zalvaris: Lauf durch SIGHUP abgebrochen (Exit-Code 129)\n"},
  };
  for (const auto& [signal, line] : cases) {
    SCOPED_TRACE(signal);
    ScratchDir dir;
    RunResult run = InterruptedYearReport(dir, signal, 10, "plain");  // after the first line
    EXPECT_EQ(run.exitCode, 128 + signal);
    EXPECT_EQ(run.err, line);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(dir.List("rep"), std::vector<std::string>{});
  }
}

// Ctrl-C, SIGTERM and SIGHUP in the middle of a run: the colours reset and the cursor below the
// frame, the exit code 128 plus the signal's number, and no temporary file left.
TEST(PacedScreen, AnInterruptedRunLeavesAUsableTerminalAndNoTemporaries) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    ScratchDir dir;
    RunResult run = InterruptedYearReport(dir, signal, 4000, "paced");  // the frame is drawn
    EXPECT_EQ(run.exitCode, 128 + signal);
    // The terminal turns the line break into CR LF.
    EXPECT_TRUE(run.out.ends_with("\x18\x1b[0m\x1b[21;1H\r\r\n")) << run.out.substr(run.out.size() - 40);
    EXPECT_EQ(dir.List("rep"), std::vector<std::string>{});
  }
}

}  // namespace
