// The status screen in a real terminal: tmux runs zalvaris at 80 columns and 25 rows in a UTF-8
// locale under a frozen clock, and the captured pane is compared row by row with the finished
// screen, its colours included. Without a UTF-8 locale the screen goes out as code page 437 bytes.
// Terminal commands in a time file reach neither the terminal nor a report file.
#include <chrono>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

using namespace std::literals;

// Four zones with one unit length all day: City 60 s, Nachbarlaender1 30 s (a name of exactly 15
// characters), a zone without a name 10 s, and Regionalzone_bis_50km 20 s (a longer name).
std::string ScreenConfig(const std::string& timeFile = "calls.tim") {
  std::string cfg = "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\n";
  cfg += "XENIATIMEFILE " + timeFile + "\r\n";
  struct Zone {
    const char* name;
    const char* seconds;
    const char* prefix;
  } zones[] = {{"City", "60", "0241"}, {"Nachbarlaender1", "30", "02421"}, {"", "10", "030"},
               {"Regionalzone_bis_50km", "20", "089"}};
  for (int z = 0; z < 4; ++z) {
    std::string tb = "TB_" + std::to_string(z) + "_";
    if (*zones[z].name != '\0') cfg += tb + "NAME " + zones[z].name + "\r\n";
    for (int band = 1; band <= 5; ++band)
      cfg += tb + "TARIFDAUER_" + std::to_string(band) + " " + zones[z].seconds + "\r\n";
    cfg += tb + "WOCHENSTRUCT 111111111111111111111111\r\n" + tb + "WOCHENENDSTRUCT 111111111111111111111111\r\n";
    cfg += tb + "AUSLAND NEIN\r\nVORWAHL_TB_" + std::to_string(z) + " " + zones[z].prefix + "\r\n";
  }
  return cfg;
}

// Five calls in March 1996 (zone, seconds, units in the comments) and one in February. The last
// one has a node name of 23 characters, follows a failed call and has the longest area code.
const char kCalls[] =
    "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n"              // City 120 2
    "01 Feb 1996 10:00:40  Mailed +49-2421-555 (2:2410/40) OK 0:30 min.\r\n"               // 15er 30 1
    "17 Mar 1996 12:02:40  Mailed +49-30-1234 (2:246/1) OK 0:25 min.\r\n"                  // no name 25 3
    "17 Mar 1996 22:40:00  Charged no connect +49-241-12345 (2:2410/998), COST: DM0.12 (1 unit)\r\n"
    "18 Mar 1996 09:01:10  Mailed +49-89-4711 (2:2480/77) OK 1:00 min.\r\n"                // long 60 3
    "18 Mar 1996 11:00:55  Mailed +49-2421-555 (2:240/512) FAIL 0:45 min.\r\n"             // 15er 45 2
    "18 Mar 1996 19:30:40  Mailed +49-2421-777 (2:2410/35.7@fidonet.org) OK 1:15 min.\r\n";  // 15er 75 3

void PrepareScreenRun(const ScratchDir& dir) {
  dir.Write("Zalvaris.cfg", ScreenConfig());
  dir.Write("calls.tim", kCalls);
  dir.MakeDir("rep");
}

// The closing line, centred on row 21: 7 blanks before the 64 characters.
const std::regex kClosingLine(
    "       Danke f\xc3\xbcr die Benutzung von Zalvaris V0\\.08 f\xc3\xbcr Xenia \\( [ 0-9]{2}[0-9]\\.[0-9]{3} \\)");

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// A tmux server of its own (its socket in the scratch directory), one window of 80 x 25 running
// zalvaris there in the output mode a terminal gets (the paced screen) or the one screen names;
// the pane stays open for half a minute after the run so it can be captured.
class TmuxRun {
 public:
  TmuxRun(const ScratchDir& dir, const std::string& words, const std::string& screen = "auto") {
    static int runs = 0;  // a server of its own for each run, even in the same directory
    socket_ = dir.path() + "/tmux-" + std::to_string(++runs) + ".sock";
    std::string run = "env LD_PRELOAD=" + FaketimeLibrary() + " FAKETIME=\"1996-03-18 19:38:44\"" +
                      " FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=UTC LC_ALL=C.UTF-8 ZALVARIS_SCREEN=" + screen +
                      " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " + ZALVARIS_BIN + " " + words +
                      "; sleep 30";
    std::string start = Tmux() + " new-session -d -x 80 -y 25 -c " + Quoted(dir.path()) + " " + Quoted(run);
    started_ = std::system(start.c_str()) == 0;
  }
  ~TmuxRun() { std::system((Tmux() + " kill-server 2>/dev/null").c_str()); }

  // The title that the pane's program gave the terminal (the host name when it gave none).
  std::string PaneTitle() const {
    return CommandOutput(Tmux() + " display-message -p '#{pane_title}' 2>/dev/null");
  }

  // The pane's rows once the closing line is there to its end (or after 30 seconds); colours as
  // escape sequences when asked.
  std::vector<std::string> FinishedScreen(bool colours) {
    std::string capture;
    if (!started_) {
      ADD_FAILURE() << "tmux did not start (Debian package tmux; make test installs it)";
      return std::vector<std::string>(25);
    }
    for (int tries = 0; tries < 300; ++tries) {
      capture = CommandOutput(Tmux() + " capture-pane -p" + (colours ? " -e" : "") + " 2>/dev/null");
      size_t closing = capture.find("Danke f");
      if (closing != std::string::npos && capture.find(" )", closing) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::vector<std::string> rows;
    std::istringstream lines(capture);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    rows.resize(25);
    return rows;
  }

 private:
  std::string Tmux() const { return "LC_ALL=C.UTF-8 tmux -u -f /dev/null -S " + Quoted(socket_); }

  std::string socket_;
  bool started_ = false;
};

std::string TrimRight(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// Rows 0 to 19 as the expected file gives them, row 20 the closing line, rows 21 to 24 empty.
void ExpectFinishedScreen(const std::vector<std::string>& rows, const std::string& expected_name) {
  std::istringstream expected(ReadExpected(expected_name));
  int row = 0;
  for (std::string line; std::getline(expected, line); ++row)
    EXPECT_EQ(TrimRight(rows[row]), TrimRight(line)) << "row " << row;
  ASSERT_EQ(row, 20);
  EXPECT_TRUE(std::regex_match(rows[20], kClosingLine)) << "row 20: " << rows[20];
  for (row = 21; row < 25; ++row) EXPECT_EQ(rows[row], "") << "row " << row;
}

// The foreground and background colour of every cell, from a capture with escape sequences:
// tmux writes only the changes, so the colours carry on from cell to cell and row to row.
struct CellColour {
  int foreground = 39;  // 39 and 49: the terminal's own colours
  int background = 49;
  bool operator==(const CellColour&) const = default;
};

std::vector<std::vector<CellColour>> Colours(const std::vector<std::string>& rows) {
  std::vector<std::vector<CellColour>> cells;
  CellColour current;
  for (const std::string& row : rows) {
    std::vector<CellColour> line;
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
        size_t end = row.find('m', i);
        std::istringstream params(row.substr(i + 2, end - i - 2));
        for (std::string p; std::getline(params, p, ';');) {
          int code = p.empty() ? 0 : std::stoi(p);
          if (code == 0) current = CellColour();
          else if ((code >= 30 && code <= 39) || (code >= 90 && code <= 97)) current.foreground = code;
          else if ((code >= 40 && code <= 49) || (code >= 100 && code <= 107)) current.background = code;
        }
        i = end;
      } else if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) {  // one cell per character
        line.push_back(current);
      }
    }
    cells.push_back(line);
  }
  return cells;
}

void ExpectColour(const std::vector<std::vector<CellColour>>& cells, int row, int from, int to, CellColour colour,
                  const char* what) {
  for (int column = from; column <= to; ++column) {
    ASSERT_LT(static_cast<size_t>(column), cells[row].size()) << what;
    EXPECT_EQ(cells[row][column], colour) << what << " at " << row << "," << column;
  }
}

// A month report shows the zones and the last counted call; the all-nodes report the figure in
// the empty zone panel and the progress dots.
TEST(StatusScreen, RunsLeaveTheFinishedScreenWithTheLastCall) {
  struct Case {
    const char* words;
    const char* expected;
  };
  for (const Case& c : {Case{"MR 03 96", "screen_month"}, Case{"NR", "screen_node_report"}}) {
    SCOPED_TRACE(c.words);
    ScratchDir dir;
    PrepareScreenRun(dir);
    TmuxRun run(dir, c.words);
    ExpectFinishedScreen(run.FinishedScreen(false), c.expected);
  }
}

// Many calls of 1996 to many nodes and areas, each day of the year but a few, some long (a cost
// of three digits) and failed: enough for the paced screen to leave most calls unpainted.
std::string ManyCalls(int count) {
  const char* const kNumbers[] = {"241-12345", "2421-555", "30-1234", "89-4711", "2421-777"};
  std::string calls;
  char line[160];
  for (int i = 0; i < count; ++i) {
    int day = 1 + i % 28, month = 1 + (i / 28) % 12, seconds = i % 97 == 0 ? 20000 + i % 900 : 10 + i * 37 % 600;
    std::snprintf(line, sizeof line, "%02d %s 1996 %02d:%02d:%02d  Mailed +49-%s (2:%d/%d) %s %d:%02d min.\r\n", day,
                  &"Jan\0Feb\0Mar\0Apr\0May\0Jun\0Jul\0Aug\0Sep\0Oct\0Nov\0Dec"[4 * (month - 1)], i % 24, i % 60,
                  i * 7 % 60, kNumbers[i % 5], 240 + i % 30, i % 500, i % 11 == 0 ? "FAIL" : "OK", seconds / 60,
                  seconds % 60);
    calls += line;
  }
  return calls;
}

// The paced screen ends exactly as the screen painted after every call, for every report kind,
// colours included; only the run's time in the closing line differs.
TEST(StatusScreen, PacedScreenEndsAsTheScreenPaintedAfterEveryCall) {
  const char* const kReports[] = {"VT", "TR 17 03 96", "WR 18 03 96", "MR 03 96", "VMR 10 03 96", "JR 96",
                                  "NMR 2:245/35 02 96", "NJR 2:245/35 96", "NR", "ER 03 96", "ER 0 96"};
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", ScreenConfig() + "ZWISCHENBERICHT 1\r\n");
  dir.Write("calls.tim", kCalls + ManyCalls(20000));
  dir.MakeDir("rep");
  for (const char* words : kReports) {
    SCOPED_TRACE(words);
    std::vector<std::string> every = TmuxRun(dir, words, "every").FinishedScreen(true);
    std::vector<std::string> paced = TmuxRun(dir, words, "paced").FinishedScreen(true);
    for (int row = 0; row < 25; ++row) {
      if (row == 20) continue;  // the closing line, with the run's time
      EXPECT_EQ(paced[row], every[row]) << "row " << row;
    }
    EXPECT_NE(paced[20].find("Danke f"), std::string::npos) << paced[20];
  }
}

TEST(StatusScreen, FrameLabelsAndHeadingsKeepTheirColours) {
  ScratchDir dir;
  PrepareScreenRun(dir);
  TmuxRun run(dir, "MR 03 96");
  auto cells = Colours(run.FinishedScreen(true));
  const CellColour cyan{36, 40}, light_red{91, 40}, yellow{93, 40}, dark_grey{90, 40}, own{39, 49};
  ExpectColour(cells, 1, 0, 79, cyan, "top frame line");
  ExpectColour(cells, 17, 0, 79, cyan, "frame above the status line");
  ExpectColour(cells, 19, 0, 79, cyan, "bottom frame line");
  for (int row = 2; row <= 16; ++row) ExpectColour(cells, row, 0, 0, cyan, "left frame");
  ExpectColour(cells, 6, 50, 78, yellow, "heading of the current call");
  for (int row = 7; row <= 10; ++row) ExpectColour(cells, row, 27, 38, light_red, "totals label");
  ExpectColour(cells, 7, 1, 18, dark_grey, "zone line");
  ExpectColour(cells, 7, 19, 23, own, "zone count");
  ExpectColour(cells, 7, 39, 45, own, "total calls");
  ExpectColour(cells, 18, 17, 37, own, "status label");
}

TEST(StatusScreen, WithoutUtf8TheScreenIsCodePage437) {
  ScratchDir dir;
  PrepareScreenRun(dir);
  RunOptions c_locale;
  c_locale.locale = "C";
  RunResult run = dir.Run({"MR", "03", "96"}, c_locale);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("\x1b[0;36;40m\xD5\xCD\xCD\xCD"), std::string::npos);  // ╒═══ in cyan
  EXPECT_NE(run.out.find("\x1b[0;92;40m   \x19 Gesamtwerte \x19   \x1b[0m"), std::string::npos);
  EXPECT_NE(run.out.find("Danke f\x81r die Benutzung"), std::string::npos);
  EXPECT_EQ(run.out.find("\xe2\x95\x90"), std::string::npos);  // no UTF-8 ═

  RunOptions utf8;
  utf8.locale = "C.UTF-8";
  RunResult converted = dir.Run({"MR", "03", "96"}, utf8);
  EXPECT_NE(converted.out.find("\x1b[0;36;40m\xe2\x95\x92\xe2\x95\x90"), std::string::npos);  // ╒═
  EXPECT_NE(converted.out.find("\xe2\x86\x93 Gesamtwerte \xe2\x86\x93"), std::string::npos);  // ↓ ↓
  EXPECT_EQ(converted.out.find('\xCD'), std::string::npos);
}

// ---- terminal commands in a time file ------------------------------------------------------------

// Three calls of March 1996 (zone, seconds, units in the comments) whose node, number and the text
// after the status word hold terminal commands: OSC (window title), CSI (clear screen, blinking,
// colour, cursor report), BEL, NUL, BS and DEL. The status words stay in column 22, so all three
// are calls. None of these sequences has the exact form of one of the program's own.
const std::string kHostileCalls =
    // City, 120 s, 2 units
    "17 Mar 1996 10:12:10  Mailed\a\b\x1b[5m +49-241-12\x7f" "345 (2:24\x1b]0;PWNED\a\x1b[2J/35) OK 2:00 min.\r\n"
    // the zone without a name, 25 s, 3 units
    "17 Mar 1996 12:02:40  Connected\x1b[6n to +49-30-1\0" "234 (\0\b\x7f" "2:246/1\x1b\\) for 0:25 min.\r\n"
    // an area code that no zone lists: the highest domestic zone, Regionalzone_bis_50km, 45 s, 3 units
    "18 Mar 1996 19:30:40  Mailed\x1b]2;TITLE\a +49-2421\b-777 (2:2410/35.7\x1b[31m\0X) FAIL 0:45 min.\r\n"s;
// A time file whose name holds terminal commands too (the configuration ends a value at ';').
const std::string kHostileTimeFile = "calls\x1b[2J\a\x1b[31m.tim";

void PrepareHostileRun(const ScratchDir& dir, const std::string& timeFile, const std::string& extra = "") {
  dir.Write("Zalvaris.cfg", ScreenConfig(timeFile) + extra);
  dir.Write(timeFile, kHostileCalls);
  dir.MakeDir("rep");
}

// The console bytes without the program's own sequences, each taken out by its exact form: the
// clearing, cursor moves, the cursor forward of centred lines, the cell writes' save and restore,
// and their colours.
std::string WithoutOwnSequences(const std::string& out) {
  static const std::regex kOwn(
      "\x1b(?:\\[2J\x1b\\[H|\\[[0-9]+;[0-9]+H|\\[[0-9]+C|[78]|\\[0m|\\[0;[0-9]+;[0-9]+m)");
  return std::regex_replace(out, kOwn, "");
}

TEST(TimeFileControlBytes, ShowAsGlyphsOnTheScreen) {
  ScratchDir dir;
  PrepareHostileRun(dir, kHostileTimeFile);
  TmuxRun run(dir, "MR 03 96");
  ExpectFinishedScreen(run.FinishedScreen(false), "screen_control_bytes");
  EXPECT_EQ(run.PaneTitle().find("PWNED"), std::string::npos);
  EXPECT_EQ(run.PaneTitle().find("TITLE"), std::string::npos);
}

// Where bytes holds a control byte (below 0x20, or 0x7F) other than those allowed; npos if nowhere.
size_t StrayControlByte(const std::string& bytes, std::string_view allowed) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if ((byte < 0x20 || byte == 0x7F) && allowed.find(bytes[i]) == std::string_view::npos) return i;
  }
  return std::string::npos;
}

TEST(TimeFileControlBytes, NeverReachTheConsole) {
  struct Case {
    std::vector<std::string> words;
    const char* secondTimeFile;  // a further XENIATIMEFILE that does not exist, or none
    int exitCode;
    const char* shown;  // a text from outside as it must appear, in code page 437 and in UTF-8
    const char* shownUtf8;
  };
  const Case cases[] = {
      {{"MR", "03", "96"}, nullptr, 0, "2:2410/35.7?[31m?X", "2:2410/35.7\xe2\x86\x90[31m X"},
      {{"ER", "03", "96"}, nullptr, 0, "calls?[2J??[31m.tim",
       "calls\xe2\x86\x90[2J\xe2\x80\xa2\xe2\x86\x90[31m.tim"},
      {{"NR"}, nullptr, 0, "02421?", "02421\xe2\x97\x98"},
      // The node word of the command line: the report path of a node report shows it.
      {{"NMR", "2:24\x1b]0;PWNED", "03", "96"}, nullptr, 0, "rep/2_24?]0;.096", "rep/2_24\xe2\x86\x90]0;.096"},
      // The message about a time file that cannot be opened shows its path.
      {{"MR", "03", "96"}, "gone\x1b[2J\a.tim", 255, "Kann gone?[2J?.tim \n",
       "Kann gone\xe2\x86\x90[2J\xe2\x80\xa2.tim \n"},
  };
  for (const Case& c : cases) {
    for (const char* locale : {"C", "C.UTF-8"}) {
      SCOPED_TRACE(c.words[0] + " " + locale + (c.secondTimeFile != nullptr ? " with a missing time file" : ""));
      ScratchDir dir;
      std::string secondTimeFile = c.secondTimeFile != nullptr ? "XENIATIMEFILE "s + c.secondTimeFile + "\r\n" : "";
      PrepareHostileRun(dir, kHostileTimeFile, secondTimeFile);
      RunOptions options;
      options.locale = locale;
      RunResult run = dir.Run(c.words, options);
      EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
      // What remains are line breaks and text; without UTF-8 the frame's own arrows go out as the
      // code page 437 bytes 0x19 and 0x1A, as they always have.
      std::string rest = WithoutOwnSequences(run.out);
      bool utf8 = locale != "C"s;
      EXPECT_EQ(StrayControlByte(rest, utf8 ? "\n" : "\n\x19\x1A"), std::string::npos) << rest;
      EXPECT_NE(rest.find(utf8 ? c.shownUtf8 : c.shown), std::string::npos) << rest;
    }
  }
}

// Every report of the time file (period, interim, single-connection, all-nodes): the node texts
// keep their place with '?' for each control byte; the line ends are the only control bytes.
TEST(TimeFileControlBytes, NeverReachAReportFile) {
  ScratchDir dir;
  PrepareHostileRun(dir, "calls.tim", "ZWISCHENBERICHT 1\r\n");
  for (std::vector<std::string> words : {std::vector<std::string>{"MR", "03", "96"}, {"ER", "03", "96"}, {"NR"}})
    EXPECT_EQ(dir.Run(words).exitCode, 0) << words[0];
  EXPECT_EQ(dir.List("rep"), (std::vector<std::string>{"AllNode.ber", "Maerz.096", "einzel.ber", "zwischen.ber"}));
  for (const std::string& name : dir.List("rep"))
    EXPECT_EQ(StrayControlByte(dir.Read("rep/" + name), "\r\n"), std::string::npos) << name;
  EXPECT_EQ(dir.Read("rep/einzel.ber"), ReadExpected("report_single_control_bytes"));
  std::string allNodes = dir.Read("rep/AllNode.ber");
  for (const char* node : {"2:24?]0;PWNED??[2J/35", "???2:246/1?\\", "2:2410/35.7?[31m?X"})
    EXPECT_NE(allNodes.find(" F\x81r den Node -> "s + node + " ist folgendes angefallen:\r\n"), std::string::npos)
        << node;
}

}  // namespace
