#include "display/screen.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "config/config.h"
#include "display/console.h"
#include "display/test_terminal.h"

namespace {

using namespace std::literals;

// The clock the screens of these tests are paced by, in milliseconds.
int64_t fakeNow = 0;
int64_t FakeClock() { return fakeNow; }

// A status screen on a console that collects code page 437 bytes, every call painted.
class ScreenTest : public ::testing::Test {
 protected:
  std::string Flushed() {
    console.Flush();
    return bytes_;
  }
  void SetZoneNames(std::initializer_list<const char*> names) {
    int i = 0;
    for (TariffZone& zone : config->zones) zone = TariffZone();
    for (const char* name : names) config->zones[i++].name = name;
  }

  std::string bytes_;
  std::unique_ptr<Config> config = std::make_unique<Config>();
  Console console{&bytes_, false};
  StatusScreen status{console, *config, ScreenPace::EveryCall, FakeClock};
};

// How a console without UTF-8 shows a text from outside: each control byte as '?'.
std::string AsShown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  return shown;
}

// The repaint written out field by field as the screen's description gives it, every field
// every time: what ShowCallStatus must leave on the screen.
std::string FullRepaint(const Config& config, const CallTotals& totals, const CallRecord& call, int kind) {
  std::string out;
  char text[512];
  auto at = [&](int row, int column) {
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
    out += text;
  };
  auto print = [&](const char* format, auto... values) {
    std::snprintf(text, sizeof text, format, values...);
    out += text;
  };
  double price = config.unitPrice;
  const char* currency = config.currency.c_str();
  if (kind != 20) {
    for (int i = 0; i < kZoneCount; ++i) {
      at(8 + i, 20);
      if (config.zones[i].name.size() > 1) print("%5d", totals.zoneCalls[i]);
    }
  }
  at(8, 40), print("%7d", totals.calls);
  at(9, 40), print("%7d s", totals.seconds);
  at(10, 40), print("%7d", totals.units);
  at(11, 40), print("%7.2f%3s", static_cast<double>(totals.units) * price, currency);
  at(8, 60), print("%19s", AsShown(call.nodeName.view().substr(0, 19)).c_str());
  at(9, 61), print("%-14s", AsShown(call.areaCode.view()).c_str());
  at(10, 61), print("%5d sek.", call.connectSeconds);
  at(11, 61), print("%s", call.failed ? "FAILED" : "OK    ");
  at(12, 60), print("%5.2f %s = %3d Einh.", static_cast<double>(call.units) * price, currency, call.units);
  return out;
}

CallRecord Call(std::string_view node, std::string_view area, int seconds, int failed, int units) {
  CallRecord call;
  call.status = Mailed;
  call.nodeName = node;
  call.areaCode = area;
  call.connectSeconds = seconds;
  call.failed = failed;
  call.units = units;
  return call;
}

TEST_F(ScreenTest, DrawScreenFlushesBehindTheStatusLabelThenDrawsTheBottomLine) {
  SetZoneNames({"City", "Regional"});
  status.Draw(8);
  std::string flushed = bytes_;
  ASSERT_EQ(flushed.substr(0, 2), "\n\n");
  EXPECT_EQ(flushed.substr(flushed.size() - 29), "\x1b[19;18HErstelle Monatsreport");
  std::string all = Flushed();
  EXPECT_NE(all.find("\xD4\xCD\xCD", flushed.size()), std::string::npos);  // row 19 after the flush

  TestTerminal screen;
  screen.Feed(all);
  EXPECT_EQ(screen.text[18], "\xB3 Statusmeldung: Erstelle Monatsreport" + std::string(41, ' ') + "\xB3");
  EXPECT_EQ(screen.text[7].substr(0, 27), "\xB3  City           :       \xB3");
  EXPECT_EQ(screen.text[19].substr(0, 3), "\xD4\xCD\xCD");
  // The cursor stands behind the label; the label is in the console's own colours.
  EXPECT_EQ(screen.row, 18);
  EXPECT_EQ(screen.column, 38);
  EXPECT_EQ(screen.colour[18][20], "0");
  EXPECT_EQ(screen.colour[1][0], "0;36;40");
}

TEST_F(ScreenTest, NodeReportShowsTheFigureInTheEmptyZonePanel) {
  SetZoneNames({"City", "Regional"});
  status.Draw(20);
  TestTerminal screen;
  screen.Feed(Flushed());
  const char* const kFigure[8] = {
      "           \\|/", "          /   \\", " ---oOOO-( o o )-OOOo---", "     .oooO ( )",
      "     (   )     Oooo.", " -----\\ (------(   )----", "       \\ )      ) /", "                ( /",
  };
  for (int k = 0; k < 8; ++k) {
    std::string expected = kFigure[k];
    expected.resize(25, ' ');
    EXPECT_EQ(screen.text[6 + k].substr(1, 25), expected) << "figure line " << k;
  }
  EXPECT_EQ(screen.text[14].substr(1, 25), std::string(25, ' '));
  EXPECT_EQ(screen.text[18].substr(17, 30), "Erstelle Kompletten Nodereport");
  EXPECT_EQ(screen.row, 14);  // at the start of the row below the figure
  EXPECT_EQ(screen.column, 0);
}

TEST_F(ScreenTest, ShowCallStatusFillsEveryLiveField) {
  SetZoneNames({"City", "R", "", "Fernzone 2 Ausl"});
  config->unitPrice = 0.12f;
  CallTotals totals;
  totals.zoneCalls[0] = 3;
  totals.zoneCalls[3] = 1;
  status.Draw(8);
  totals.calls = 4, totals.seconds = 754, totals.units = 40;
  status.CallCounted(totals, Call("2:2410/35.7@fidonet.org", "0241", 45, 1, 33));
  status.CallCounted(totals, Call("2:24/5", "030", 45, 0, 33));
  TestTerminal screen;
  screen.Feed(Flushed());
  EXPECT_EQ(screen.text[7].substr(0, 26), "\xB3  City           :    3  ");
  EXPECT_EQ(screen.text[8].substr(0, 26), "\xB3  R              :       ");  // one character: no count
  EXPECT_EQ(screen.text[9].substr(0, 26), "\xB3                 :       ");
  EXPECT_EQ(screen.text[10].substr(0, 26), "\xB3  Fernzone 2 Ausl:    1  ");
  EXPECT_EQ(screen.text[11].substr(0, 26), "\xB3                 :       ");  // zone 4 has no name
  EXPECT_EQ(screen.text[7].substr(27, 22), "    Anrufe :      4   ");
  EXPECT_EQ(screen.text[8].substr(27, 22), " Con. Zeit :    754 s ");
  EXPECT_EQ(screen.text[9].substr(27, 22), " Einheiten :     40   ");
  EXPECT_EQ(screen.text[10].substr(27, 22), "    Kosten :   4.80 DM");
  EXPECT_EQ(screen.text[7].substr(50, 29), "    Adr.:             2:24/5 ");
  EXPECT_EQ(screen.text[8].substr(50, 29), " Vorwahl: 030                ");  // no digit of 0241 left
  EXPECT_EQ(screen.text[9].substr(50, 29), " Co.Zeit:    45 sek.         ");
  EXPECT_EQ(screen.text[10].substr(50, 29), "  Status: OK                 ");
  EXPECT_EQ(screen.text[11].substr(50, 30), "  Kosten: 3.96 DM =  33 Einh.\xB3");
}

TEST_F(ScreenTest, NodeReportRepaintLeavesTheFigureAlone) {
  SetZoneNames({"City", "Regional"});
  CallTotals totals;
  totals.zoneCalls[0] = 7;
  status.Draw(20);
  totals.calls = 7;
  status.CallCounted(totals, Call("2:24/5", "030", 45, 0, 3));
  TestTerminal screen;
  screen.Feed(Flushed());
  EXPECT_EQ(screen.text[7].substr(1, 25), "          /   \\          ");
  EXPECT_EQ(screen.text[7].substr(27, 22), "    Anrufe :      7   ");
}

TEST_F(ScreenTest, ARepaintWritesOnlyWhatChanges) {
  SetZoneNames({"City"});
  config->unitPrice = 0.12f;
  status.Draw(8);
  CallTotals totals;
  totals.calls = 1;
  CallRecord call = Call("2:24/5", "030", 45, 0, 33);
  status.CallCounted(totals, call);
  std::string before = Flushed();
  status.CallCounted(totals, call);
  // The cost of the call is always written last, so the cursor ends where it always does.
  EXPECT_EQ(Flushed().substr(before.size()), "\x1b[12;60H 3.96 DM =  33 Einh.");
}

// The dot row of the all-nodes report as the screen's description gives it: one step per call.
struct DotRowModel {
  int countdown = 0;
  int phase = 1;
  std::string Step() {
    char text[32];
    if (countdown == 0) {
      countdown = 31;
      phase = 1 - phase;
      std::snprintf(text, sizeof text, "\x1b[19;49H");
      return text;
    }
    std::snprintf(text, sizeof text, "\x1b[19;%dH%c", countdown + 48, phase == 0 ? '.' : ' ');
    --countdown;
    return text;
  }
};

// Random runs with odd names, prices and currencies. Painted after every call, the screen and the
// cursor must be exactly what writing every field every time leaves, after every call; paced by a
// clock that jumps at random, the screen must be the same whenever something else is written to
// it and at the end: the same remains of longer texts, and the same damage where a long cost ran
// over the frame.
TEST_F(ScreenTest, RepaintsLeaveTheScreenOfFullRepaints) {
  std::mt19937 random(4711);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const kNames[] = {"", "X", "City", "Fernzone 2 Ausl", "Regionalzone bis 50km"};
  // Time files may hold control bytes; each must show as text wherever it stands.
  const std::string_view kNodes[] = {"2:24/5", "2:2410/35.7@fidonet.org", "nicht belegt", "", "1:1/1",
                                     "2:24\x1b]0;PWNED\x07\x1b[2J/35"sv, "\0\b\x7F\n\r"sv};
  const std::string_view kAreas[] = {"030", "0241", "02421", "", "0123456789abcd", "02\x1b[31m41\0"sv};
  const float kPrices[] = {0.0f, 0.12f, 0.115f, 23.5f, 1e9f, 1e30f};
  const char* const kCurrencies[] = {"DM", "EUR", "", "X"};
  std::string pacedBytes;
  Console pacedConsole(&pacedBytes, false);
  StatusScreen paced(pacedConsole, *config, ScreenPace::Paced, FakeClock);
  int calls = 0, paints = 0;
  for (int run = 0; run < 60; ++run) {
    for (TariffZone& zone : config->zones) zone.name = kNames[pick(5)];
    config->unitPrice = kPrices[pick(6)];
    config->currency = kCurrencies[pick(4)];
    int kind = run % 7 == 0 ? 20 : 8;
    bytes_.clear();
    status.Draw(kind);
    std::string drawn = Flushed();
    TestTerminal fast, full, pacedTerminal;
    fast.Feed(drawn);
    full.Feed(drawn);
    pacedBytes.clear();
    paced.Draw(kind);
    pacedConsole.Flush();
    pacedTerminal.Feed(pacedBytes);
    DotRowModel dots;
    CallTotals totals;
    for (int i = 0; i < 40; ++i) {
      // Most calls have few units; some totals jump by exactly 10,000, which changes more than the
      // last four digits.
      int units = pick(2) != 0 ? pick(70) : pick(4) * pick(400);
      CallRecord call = Call(kNodes[pick(7)], kAreas[pick(6)], pick(3) * 60, pick(2), units);
      totals.zoneCalls[pick(10)] += 1;
      totals.calls += pick(2), totals.units += call.units, totals.seconds += call.connectSeconds;
      if (pick(8) == 0) totals.seconds += 10000, totals.units += 10000, totals.calls += 10000;
      bytes_.clear();
      status.CallCounted(totals, call);
      fast.Feed(Flushed());
      full.Feed((kind == 20 ? dots.Step() : "") + FullRepaint(*config, totals, call, kind));
      ASSERT_EQ(fast.text, full.text) << "run " << run << " call " << i;
      ASSERT_EQ(fast.row, full.row);
      ASSERT_EQ(fast.column, full.column);
      ASSERT_EQ(fast.wrapPending, full.wrapPending);

      fakeNow += pick(4) * 5;
      pacedBytes.clear();
      paced.CallCounted(totals, call);
      const bool written = pick(10) == 0;
      if (written) paced.ShowStatus("");  // paints the latest state before it writes
      pacedConsole.Flush();
      paints += pacedBytes.empty() ? 0 : 1;
      ++calls;
      pacedTerminal.Feed(pacedBytes);
      if (written) {
        ASSERT_EQ(pacedTerminal.text, full.text) << "run " << run << " call " << i;
      }
    }
    pacedBytes.clear();
    paced.PaintLatest();
    pacedConsole.Flush();
    pacedTerminal.Feed(pacedBytes);
    ASSERT_EQ(pacedTerminal.text, full.text) << "run " << run;
  }
  EXPECT_LT(paints, calls * 3 / 4) << paints << " paints for " << calls << " calls";
}

// The program's own bytes in what the screen wrote are its cursor moves; what is left of its
// output once they are taken out.
std::string WithoutCursorMoves(const std::string& bytes) {
  std::string rest;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, 2, "\x1b[") == 0) {
      size_t end = bytes.find_first_not_of("0123456789;", i + 2);
      if (end != std::string::npos && bytes[end] == 'H') {
        i = end;
        continue;
      }
    }
    rest += bytes[i];
  }
  return rest;
}

TEST_F(ScreenTest, TimeFileTextsAndPathsShowAsText) {
  const std::string node = "2:24\x1b]0;PWNED\x07\x1b[2J/35";
  const std::string area = "02\b41\0\x7F"s;
  const std::string path = "xenia/\x1b[6n\a.tim";
  for (bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "code page 437");
    std::string bytes;
    Console console(&bytes, utf8);
    StatusScreen screen(console, *config, ScreenPace::EveryCall, FakeClock);
    screen.ShowTimeFilePath(path);
    screen.CallCounted(CallTotals(), Call(node, area, 45, 0, 3));
    screen.ShowReportPath("rep/" + path);
    console.Flush();
    for (char c : WithoutCursorMoves(bytes))
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == '\x7F') << int(c);
    if (utf8) {
      // Each field once, in the order of a clean repaint, its control bytes as their glyphs.
      EXPECT_EQ(bytes, "\x1b[14;30H" + std::string(50, ' ') + "\x1b[14;30Hxenia/←[6n•.tim"
                       "\x1b[8;40H      0\x1b[9;40H      0 s\x1b[10;40H      0\x1b[11;40H   0.00 DM"
                       "\x1b[8;60H2:24←]0;PWNED•←[2J/\x1b[9;61H02◘41 ⌂       "
                       "\x1b[10;61H   45 sek.\x1b[11;61HOK    \x1b[12;60H 0.00 DM =   3 Einh."
                       "\x1b[15;30Hrep/xenia/←[6n•.tim");
      continue;
    }
    TestTerminal terminal;
    terminal.Feed(bytes);
    EXPECT_EQ(terminal.text[7].substr(59, 19), "2:24?]0;PWNED??[2J/");
    EXPECT_EQ(terminal.text[8].substr(60, 15), "02?41??        ");
    EXPECT_EQ(terminal.text[13].substr(29, 16), "xenia/?[6n?.tim ");
    EXPECT_EQ(terminal.text[14].substr(29, 20), "rep/xenia/?[6n?.tim ");
    EXPECT_EQ(terminal.row, 14);  // behind the report path, as a clean one leaves it
    EXPECT_EQ(terminal.column, 48);
  }
}

TEST_F(ScreenTest, FilePathsShowTheirTailWhenLong) {
  std::string long_path = "/var/spool/xenia/" + std::string(40, 'a') + "/time.dat";
  status.ShowTimeFilePath("/var/log/xenia.tim");
  status.ShowReportPath(long_path);
  EXPECT_EQ(Flushed(), "\x1b[14;30H" + std::string(50, ' ') + "\x1b[14;30H/var/log/xenia.tim\x1b[15;30H..." +
                           long_path.substr(long_path.size() - 47));
}

}  // namespace
