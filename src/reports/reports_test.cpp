/*
 * Pins the report texts byte for byte: file names, titles, statistics, interim blocks, call lines
 * and the node report. The tests call the text builders directly with hand-made requests, totals
 * and records and write no file. Expected texts are in code page 437 with the line ends the
 * builders give; just the InReportCharset test looks at the later conversion to UTF-8. Date and
 * unit price are fixed, so that footers and amounts come out the same on each run.
 */
#include <gtest/gtest.h>

#include <string>

#include "calls/time_file_line.h"
#include "reports/interim_report.h"
#include "reports/node_report.h"
#include "reports/period_report.h"
#include "reports/period_text.h"
#include "reports/report_file.h"
#include "reports/single_report.h"
#include "vocabulary/report_request_fixture.h"

namespace {

// The builders take the date as text instead of reading the clock, which keeps the expected
// footers constant. \x84 is the a umlaut in code page 437.
const char kDate[] = "Montag 18 M\x84rz 1996 19:38:44";

// At 0.12 per unit the amounts are easy to check by hand: 7 units cost 0.84. The configuration is
// returned by value, so a test that sets zones or smallLog changes its own copy and no other test
// sees it.
Config PricedConfig() {
  static Config config;  // large: keep it off the stack
  config = Config();
  config.unitPrice = 0.12f;
  return config;
}

// With an empty directory the slash must go too: "/Maerz.096" would name a file in the root
// directory instead of the current one.
TEST(ReportPath, JoinsWithSlashAndLeavesEmptyDirectoryOut) {
  EXPECT_EQ(ReportPath("reports", "Maerz.096"), "reports/Maerz.096");
  EXPECT_EQ(ReportPath("", "Maerz.096"), "Maerz.096");
}

// In UTF-8 one code page 437 byte may become several: \x81 turns into the u umlaut, \xFE into the
// black square and \xFA into the middle dot, while each CR LF shrinks to LF. For Cp437 the bytes
// must come back untouched, CR included.
TEST(InReportCharset, Cp437StaysAsItIsUtf8GetsItsLettersAndLfLineEnds) {
  const std::string report = "\r\n Telefonkostenabrechnung f\x81r : M\x84rz \r\n  \xFE 12 \xFA\r\n";
  EXPECT_EQ(InReportCharset(ReportCharset::Cp437, report), report);
  EXPECT_EQ(InReportCharset(ReportCharset::Utf8, report), "\n Telefonkostenabrechnung f\u00fcr : M\u00e4rz \n  \u25a0 12 \u00b7\n");
}

// The extension is a 0 and the two-digit year, and the stem is held to eight characters: September
// becomes "Septembe", and node 2:240/512, with its separators turned into underscores, becomes
// "2_240_51". Day and month are padded to two digits, so "5" and "05" lead to the same file.
TEST(PeriodReportFileName, FollowsTheKind) {
  struct Case {
    ReportRequest request;
    const char* name;
  } cases[] = {
      {Request(DayBeforeReport, "17", "3", "96"), "Tag_1703.096"},
      {Request(DayReportDMY, "5", "03", "96"), "Tag_0503.096"},
      {Request(MonthReportMY, "0", "03", "96"), "Maerz.096"},
      {Request(MonthReport, "0", "9", "96"), "Septembe.096"},
      {Request(MonthReportM, "0", "12", "96"), "Dezember.096"},
      {Request(ShiftedMonthReportDMY, "15", "03", "96"), "Maerz.096"},
      {Request(YearReportY, "0", "0", "96"), "Jahresbe.096"},
      {Request(NodeMonthReportNMY, "0", "03", "96", "2:240/512"), "2_240_51.096"},
      {Request(NodeYearReportNY, "0", "0", "96", "512"), "512.096"},
      {Request(WeekReportDMY, "17", "3", "96"), "W17_03.096"},
      {Request(MonthReportMY, "0", "03", "26"), "Maerz.026"},
  };
  // The kind is printed on failure, because the loop alone would not tell which row broke.
  for (const Case& c : cases) EXPECT_EQ(PeriodReportFileName(c.request), c.name) << c.request.kind;
}

// A shifted month runs from the given day to the day before it in the following month: from 15
// Dezember '96 to 14 Januar '97. The following month is read from nextMonth and nextYear, which
// are filled by hand here because no command line is parsed.
TEST(ReportTitle, FollowsTheKind) {
  ReportRequest shifted = Request(ShiftedMonthReportDMY, "15", "12", "96");
  shifted.nextMonth = 1;
  shifted.nextYear = 97;
  // The year after 99 is held as the number 0 and must still be printed with two digits, as '00.
  ReportRequest intoTheYear2000 = Request(ShiftedMonthReportDMY, "15", "12", "99");
  intoTheYear2000.nextMonth = 1;
  intoTheYear2000.nextYear = 0;
  // Day 1 has no day before it in the following month, so the end stays at 01 and does not become
  // 00.
  ReportRequest fromFirst = Request(ShiftedMonthReportDM, "1", "3", "96");
  fromFirst.nextMonth = 4;
  fromFirst.nextYear = 96;
  struct Case {
    ReportRequest request;
    const char* title;
  } cases[] = {
      {Request(DayReportDMY, "17", "03", "96"), "Telefonkostenabrechnung f\x81r : 17.03.96"},
      {Request(MonthReportM, "0", "3", "96"), "Telefonkostenabrechnung f\x81r : Maerz 96"},
      {Request(YearReport, "0", "0", "96"), "Telefonkostenabrechnung f\x81r das Jahr 96"},
      {Request(NodeMonthReportNM, "0", "03", "96", "2:240/512"),
       "Telefonkostenabrechnung f\x81r : Maerz  '96 -> Node 2:240/512"},
      {Request(NodeYearReportN, "0", "0", "96", "2:240/512"), "Telefonkostenabrechnung f\x81r  '96 -> Node 2:240/512"},
      {shifted, "Telefonkostenabrechnung f\x81r : 15 Dezember '96 bis 14 Januar '97"},
      {intoTheYear2000, "Telefonkostenabrechnung f\x81r : 15 Dezember '99 bis 14 Januar '00"},
      {fromFirst, "Telefonkostenabrechnung f\x81r : 1 Maerz '96 bis 01 April '96"},
      {Request(WeekReportDMY, "17", "03", "96"), "Telefonkostenabrechnung f\x81r : die Woche bis zum 17 Maerz '96"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportTitle(c.request), c.title) << c.request.kind;
}

// The line end passed in applies from the terminal sessions line onward; the lines above it keep
// CR LF whatever is asked for. The averages come from 3 calls: 95 / 3 seconds is cut to 31, 7 / 3
// units is shown as 2.33, and their price is 0.84 / 3 = 0.28.
TEST(StatisticsBlock, ListsFiguresZonesAndAveragesWithTheGivenLateLineEnds) {
  Config config = PricedConfig();
  config.zones[0].name = "City";
  config.zones[1].name = "X";  // one character: never listed
  config.zones[2].name = "Fern";  // no calls: listed only without smallLog
  CallTotals totals;
  totals.zoneCalls[0] = 2;
  totals.zoneCalls[1] = 1;
  totals.calls = 3;
  totals.units = 7;
  totals.seconds = 95;
  totals.failedMailSessions = 1;
  totals.terminalSessions = 1;
  const std::string head =
      "  # Anzahl der ausgegangenen Anrufe ........... :      3\r\n"
      "   > davon Failed Mail Sessions ............... :      1\r\n"
      "  \xFA Anrufe in der City ........................ :      2\r\n";
  const std::string fern = "  \xFA Anrufe in der Fern ........................ :      0\r\n";
  const std::string tail =
      "  \xAF Anzahl der Terminal Sessions .............. :      1\r\r"
      "  \xFE Die Anzahl der Connect Sekunden ........... :     95\r"
      "  \xFE Die Anzahl der verbrauchten Einheiten ..... :      7 =   0.84 DM\r\r"
      "  \xED Durchschnittliche Connect Sek. pro Anruf .. :     31\r"
      "  \xED Durchschnittliche Einheiten pro Anruf ..... :   2.33 =   0.28 DM\r";
  // The first pass relies on the default smallLog, under which a named zone without calls is left
  // out.
  EXPECT_EQ(StatisticsBlock(totals, config, "\r"), head + tail);
  // With smallLog at 0 the zone without calls appears with a count of 0, in zone order after
  // "City". The zone named "X" stays out even though it has a call.
  config.smallLog = 0;
  EXPECT_EQ(StatisticsBlock(totals, config, "\r"), head + fern + tail);
}

// 95 seconds over 10 calls are 9.5 and must print as 9; rounding would give 10. The 32-character
// name uses up the room for the dots, so it is followed by blanks and the colon, uncut.
TEST(StatisticsBlock, AverageSecondsAreTruncatedAndLongZoneNamesGetNoDots) {
  Config config = PricedConfig();
  config.zones[4].name = "Eine sehr lange Zonenbezeichnung";  // 32 characters
  CallTotals totals;
  totals.zoneCalls[4] = 10;
  totals.calls = 10;
  totals.units = 10;
  totals.seconds = 95;
  std::string block = StatisticsBlock(totals, config, "\r\n");
  EXPECT_NE(block.find("pro Anruf .. :      9\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("  \xFA Anrufe in der Eine sehr lange Zonenbezeichnung  :     10\r\n"), std::string::npos)
      << block;
}

// Fresh totals give this one line in place of the whole block, so no average is shown that would
// need a division by zero calls. The line still ends as the caller asked.
TEST(StatisticsBlock, NoUnitsGiveTheNoCostsLine) {
  EXPECT_EQ(StatisticsBlock(CallTotals(), PricedConfig(), "\r"),
            " F\x81r den angegebenen Zeitraum/Node sind keine Telefonkosten entstanden\r");
}

// Here the statistics get CR LF as their line end, unlike the bare CR in the tests above. The
// title stands between single blanks, which ReportTitle itself does not add.
TEST(PeriodReportText, FramesTheStatisticsWithTitleAndFooter) {
  EXPECT_EQ(PeriodReportText(PricedConfig(), Request(MonthReportMY, "0", "03", "96"), CallTotals(), kDate),
            "\r\n"
            " Telefonkostenabrechnung f\x81r : Maerz 96 \r\n"
            "\r\n"
            " F\x81r den angegebenen Zeitraum/Node sind keine Telefonkosten entstanden\r\n"
            "\r\n"
            "                  Zalvaris V0.08 (c) 2026 Zalvaris-Team\r\n"
            "                     Montag 18 M\x84rz 1996 19:38:44\r\n"
            "\r\n");
}

// The three numbers are calls, units and seconds, in that order: 3 calls, 7 units and 95 seconds
// cost 0.84. The date sits further right than in the period report's footer.
TEST(InterimBlock, ShowsTheFilesFiguresOrItsNoCostsLine) {
  const std::string box = "/*****************************************************************************/\r\n";
  const std::string head = box + "/*  File -> xenia/Time1.dat \r\n" + box + "\r\n";
  const std::string footer =
      "\r\n"
      "                  Zalvaris V0.08 (c) 2026 Zalvaris-Team\r\n"
      "                             Montag 18 M\x84rz 1996 19:38:44\r\n"
      "\r\n";
  EXPECT_EQ(InterimBlock("xenia/Time1.dat", 3, 7, 95, PricedConfig(), kDate),
            head +
                "  # Anzahl der ausgegangenen Anrufe ........... :      3 Anrufe\r\n"
                "  # Anzahl der verbrauchten Einheiten ......... :      7 Einheit(en)\r\n"
                "  # Anzahl der Connectsekunden ................ :     95 Sekunden\r\n"
                "  \xFA Preis zu entrichten an die Tele*om ........ :   0.84 DM\r\n" +
                footer);
  // Without costs one sentence replaces the four figure lines, while box and footer stay the same.
  EXPECT_EQ(InterimBlock("xenia/Time1.dat", 0, 0, 0, PricedConfig(), kDate),
            head + "Es sind in diesem File keine Kosten aufgelaufen....\r\n" + footer);
}

// The start time loses its seconds, 10:08:19 becoming 10:08, and the 9-character node name is
// filled up with 11 blanks to keep the columns aligned.
TEST(SingleReport, HeaderBlockAndCallLines) {
  EXPECT_EQ(SingleHeaderBlock("xenia/Time1.dat", kDate),
            "/*****************************************************************************/\r\n"
            "/*                 Zalvaris V0.08 (c) 2026 Zalvaris-Team\r\n"
            "/*                    Montag 18 M\x84rz 1996 19:38:44\r\n"
            "/*\r\n"
            "/*  File -> xenia/Time1.dat \r\n"
            "/*****************************************************************************/\r\n"
            "\r\n");
  CallRecord call;
  call.date = {17, 3, 96};
  call.startSecond = SecondOfDay("10:08:19");
  call.nodeName = "2:2410/35";
  call.connectSeconds = 45;
  call.units = 1;
  EXPECT_EQ(SingleCallLine(call, PricedConfig()),
            "17.03.96 10:08 Mailed: 2:2410/35              45 sek.     Ok   1 E. =   0.12 DM\r\n");
  // The name now fills its column exactly, and 1234 seconds fill the four places of theirs, so one
  // blank is left between the two. 12 units cost 1.44.
  call.nodeName = "2:2410/35.7@fidonet1";  // exactly 20 characters
  call.failed = 1;
  call.connectSeconds = 1234;
  call.units = 12;
  EXPECT_EQ(SingleCallLine(call, PricedConfig()),
            "17.03.96 10:08 Mailed: 2:2410/35.7@fidonet1 1234 sek. Failed  12 E. =   1.44 DM\r\n");
  // 21 characters are one more than the column holds: the name is printed whole and the rest of
  // the line moves one place to the right.
  call.nodeName = "2:2410/35.7@fidonet12";
  EXPECT_EQ(SingleCallLine(call, PricedConfig()),
            "17.03.96 10:08 Mailed: 2:2410/35.7@fidonet12 1234 sek. Failed  12 E. =   1.44 DM\r\n");
}

// A node text from a time file may hold control bytes (a zero byte too): in a report file each is
// a '?' in its place, and the text is not cut at a zero byte.
TEST(SingleReport, NodeTextsWriteControlBytesAsQuestionMarks) {
  CallRecord call;
  call.date = {17, 3, 96};
  call.startSecond = SecondOfDay("10:08:19");
  // The length is given because a view made from the plain literal would end at the zero byte,
  // after "2:24". Of the 12 bytes four are control bytes, and the result keeps all 12 places, so
  // the padding to 20 still fits.
  call.nodeName = std::string_view("2:24\0/\x1b[2J\a\x7F", 12);
  call.connectSeconds = 45;
  call.units = 1;
  EXPECT_EQ(SingleCallLine(call, PricedConfig()),
            "17.03.96 10:08 Mailed: 2:24?/?[2J??           45 sek.     Ok   1 E. =   0.12 DM\r\n");
}

TEST(NodeReportText, NodeTextsWriteControlBytesAsQuestionMarks) {
  NodeList nodes;
  nodes.nodes.resize(1);
  // Ten bytes, with a zero byte, CR and LF among them. Line ends inside a name must be replaced as
  // well, or the name could break its line in two.
  nodes.nodes[0].name = std::string_view("\x1b]0;X\a\0\b\r\n", 10);
  std::string text = NodeReportText(nodes, PricedConfig(), kDate);
  EXPECT_NE(text.find(" F\x81r den Node -> ?]0;X????? ist folgendes angefallen:\r\n"), std::string::npos);
  for (size_t i = 0; i < text.size(); ++i) {
    // Through unsigned char, letters such as \x81 count as 0x81; as a signed char they would be
    // negative and fail the test for bytes below 0x20. CR and LF are skipped because the report's
    // own lines end in them, and the search above already covers those in the name.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') continue;
    EXPECT_FALSE(c < 0x20 || c == 0x7F) << "byte " << int(c) << " at " << i;
  }
}

TEST(NodeReportText, BlocksInOrderAndTotalsOverNodesWithCosts) {
  NodeList nodes;
  nodes.nodes.resize(3);
  nodes.nodes[0].name = "2:2410/35";
  nodes.nodes[0].calls = 2;
  nodes.nodes[0].units = 5;
  nodes.nodes[0].seconds = 100;
  nodes.nodes[1].name = "nicht belegt";
  nodes.nodes[1].calls = 1;
  nodes.nodes[1].seconds = 7;
  nodes.nodes[2].name = "2:240/5";
  nodes.nodes[2].calls = 1;
  nodes.nodes[2].units = 3;
  nodes.nodes[2].seconds = 60;
  const std::string rule = " ------------------------------------------------------------------------------\r\n";
  // The literal after \x81 is split because b and e are hexadecimal digits too and would otherwise
  // be read as part of the escape.
  EXPECT_EQ(NodeReportText(nodes, PricedConfig(), kDate),
            "/*****************************************************************************/\r\n"
            "/*            Nodebericht \x81" "ber alle gefundenen Nodes in den Tim's            */\r\n"
            "/*           Erstellt durch Zalvaris Version 0.08 (c) 2026 Zalvaris-Team     */\r\n"
            "/*****************************************************************************/\r\n"
            "\r\n"
            "  # Gefundene Nodes -> 3\r\n"
            "\r\n"
            " F\x81r den Node -> 2:2410/35 ist folgendes angefallen:\r\n"
            "\r\n"
            "  # Anzahl der ausgegangenen Anrufe ........... :      2 Anrufe\r\n"
            "  # Anzahl der verbrauchten Einheiten ......... :      5 Einheit(en)\r\n"
            "  # Anzahl der Connectsekunden ................ :    100 Sekunden\r\n"
            "  \xFA Preis zu entrichten an die Tele*om ........ :   0.60 DM\r\n"
            "\r\n" +
                rule +
                "\r\n"
                " F\x81r den Node -> nicht belegt ist folgendes angefallen:\r\n"
                "\r\n"
                "  F\x81r diesen Node sind keine Kosten aufgelaufen....\r\n"
                " F\x81r den Node -> 2:240/5 ist folgendes angefallen:\r\n"
                "\r\n"
                "  # Anzahl der ausgegangenen Anrufe ........... :      1 Anrufe\r\n"
                "  # Anzahl der verbrauchten Einheiten ......... :      3 Einheit(en)\r\n"
                "  # Anzahl der Connectsekunden ................ :     60 Sekunden\r\n"
                "  \xFA Preis zu entrichten an die Tele*om ........ :   0.36 DM\r\n"
                "\r\n" +
                rule +
                "\r\n"
                "                 /-*-\\ Gesammtwerte des Nodeberichts /-*-\\\r\n"
                "\r\n"
                "  # Gesammtanzahl der ausgegangenen Anrufe ........... :      3 Anrufe\r\n"
                "  # Gesammtanzahl der verbrauchten Einheiten ......... :      8 Einheit(en)\r\n"
                "  # Gesammtanzahl der Connectsekunden ................ :    160 Sekunden\r\n"
                "  \xFA Preis zu entrichten an die Tele*om ............... :   0.96 DM\r\n"
                "\r\n" +
                rule +
                "\r\n"
                "                  Zalvaris V0.08 (c) 2026 Zalvaris-Team\r\n"
                "                     Montag 18 M\x84rz 1996 19:38:44\r\n"
                "\r\n");
}

}  // namespace
