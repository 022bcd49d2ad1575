/*
 * Runs whole command lines through the switch scan and the keyword dispatch and compares the
 * filled request, the changed configuration and the fatal conditions with expected values. Nearly
 * every test goes through ReadLine, which puts the program name in front, scans, dispatches when
 * the scan succeeded and hands everything back in one Outcome. Today's date is passed in as text,
 * so results that depend on it are fixed; where a case names no other day it is 18.03.96, a
 * Monday. Texts are compared byte for byte, leading zeros and code page 437 umlauts included.
 */
#include "run/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Holds the records that one command line filled, next to its status broken down into a code and a
// usage text. A fatalCode of 0 does not mean that a report was found: an unknown keyword is not
// fatal and shows up only as kind NoReport.
struct Outcome {
  int fatalCode = 0;
  std::string usage;  // why the line is a usage error, or empty
  ReportRequest request;
  Config config;
  SwitchScan scan;
};

// The switch scan and the keyword dispatch as the run uses them, on a command line given
// without the program name.
Outcome ReadLine(std::vector<std::string> line, const char* today = "18.03.96") {
  Outcome out;
  // The own address from which short nodes are completed. It is set before the scan, so a
  // /MSGVONADR= on the line can still replace it.
  out.config.msgFromAddressText = "2:241/100";
  line.insert(line.begin(), "zalvaris");
  // Words holds views into the strings of line, so the program name has to be inserted first: a
  // later insert could move the strings and leave the views dangling.
  Words words(line.begin(), line.end());
  Trace trace;
  out.scan = ScanSwitches(words, today, out.config, out.request, trace);
  // After a fatal scan the keyword is not looked at, and the status of the scan stands for the
  // whole line.
  Status status = out.scan.status.ok() ? DispatchKeyword(words, out.scan.switchCount, today, out.config, out.request)
                                       : out.scan.status;
  out.fatalCode = status.ok() ? 0 : status.fatal().code;
  // A usage error is recognised by its cause, not by its code; its detail is the text that the
  // tests compare.
  if (!status.ok() && status.fatal().cause == FatalCause::Usage) out.usage = status.fatal().detail;
  return out;
}

// Joins the date texts as they are stored, so "3" and "03" count as different results. A part that
// the report does not use reads "0", as in "0|03|96" for a month report.
std::string Dates(const ReportRequest& r) { return r.day.str() + "|" + r.month.str() + "|" + r.year.str(); }

}  // namespace

// The kind depends on how many date words follow the keyword, and the missing ones are filled from
// today: TR 5 on 18.03.96 gives "5|03|96". Too many words for VT or TR lead to NoReport without a
// fatal code, while NR accepts extra words.
TEST(CommandLine, KeywordsGiveKindAndDates) {
  struct Case {
    std::vector<std::string> line;
    const char* today;
    int kind;
    const char* dates;  // day|month|year
  };
  // Parts copied from the line or from today keep their form, calculated ones lose the leading
  // zero. VT on 10.03.96 gives day "9" but month "03"; on 01.03.96 it has to step back a month and
  // gives "29|2|96". Year 00 is a leap year as well, and the day before 01.01.00 lies in year 99.
  const Case cases[] = {
      {{"VT"}, "18.03.96", DayBeforeReport, "17|03|96"},
      {{"vortagesreport"}, "01.03.96", DayBeforeReport, "29|2|96"},
      {{"VT"}, "01.01.96", DayBeforeReport, "31|12|95"},
      {{"VT"}, "10.03.96", DayBeforeReport, "9|03|96"},
      {{"VT"}, "02.03.96", DayBeforeReport, "1|03|96"},
      {{"VT"}, "01.03.00", DayBeforeReport, "29|2|00"},
      {{"VT"}, "01.01.00", DayBeforeReport, "31|12|99"},
      {{"VT", "05"}, "18.03.96", NoReport, "0|0|0"},
      {{"TR"}, "18.03.96", DayReport, "18|03|96"},
      {{"TR", "5"}, "18.03.96", DayReportD, "5|03|96"},
      {{"tagesreport", "15", "03", "96"}, "18.03.96", DayReportDMY, "15|03|96"},
      {{"TR", "1", "2", "3", "4"}, "18.03.96", NoReport, "0|0|0"},
      {{"MR"}, "18.03.96", MonthReport, "0|03|96"},
      {{"MR", "3"}, "18.03.96", MonthReportM, "0|3|96"},
      {{"MR", "12", "95"}, "18.03.96", MonthReportMY, "0|12|95"},
      {{"JR"}, "18.03.96", YearReport, "0|0|96"},
      {{"JR", "95"}, "18.03.96", YearReportY, "0|0|95"},
      {{"NR", "a", "b", "c", "d"}, "18.03.96", AllNodesReport, "0|0|0"},
      {{"ER"}, "18.03.96", SingleConnectionsReport, "0|03|96"},
      {{"ER", "0", "96"}, "18.03.96", SingleConnectionsReportMY, "0|0|96"},
      {{"XR"}, "18.03.96", NoReport, "0|0|0"},
  };
  for (const Case& c : cases) {
    Outcome out = ReadLine(c.line, c.today);
    std::string label = c.line[0] + " on " + c.today;
    EXPECT_EQ(out.fatalCode, 0) << label;
    EXPECT_EQ(out.request.kind, c.kind) << label;
    EXPECT_EQ(Dates(out.request), c.dates) << label;
  }
}

TEST(CommandLine, DayOrMonthOutOfRangeIsFatal100) {
  // The range holds for the month behind a node too (NMR 35 13). ER refuses 13 but not 0, which
  // stands for the whole year there, whereas VMR refuses month 0.
  const std::vector<std::string> lines[] = {{"TR", "32"}, {"TR", "15", "13"}, {"TR", "0"},  {"ER", "13"},
                                            {"WR", "0"},  {"VMR", "1", "0"},  {"MR", "13"}, {"NMR", "35", "13"}};
  for (const auto& line : lines) EXPECT_EQ(ReadLine(line).fatalCode, 100) << line[0] << " " << line[1];
}

TEST(CommandLine, SwitchesMoveTheKeywordPosition) {
  Outcome mail = ReadLine({"/MAIL", "TR", "15", "03", "96"});
  EXPECT_EQ(mail.request.kind, DayReportDMY);
  EXPECT_EQ(Dates(mail.request), "15|03|96");
  EXPECT_TRUE(mail.request.mail);

  // DispatchKeyword is handed the number of switches, not their positions, so a switch behind the
  // keyword spoils the line: no report is found, yet nothing fatal is raised.
  Outcome late = ReadLine({"TR", "05", "/MAIL"});
  EXPECT_EQ(late.fatalCode, 0);
  EXPECT_EQ(late.request.kind, NoReport);
}

// Code 112 depends on what follows /MAIL, not on the number of words: a switch in front of it does
// not help, a keyword behind it does.
TEST(CommandLine, MailWithNothingAfterItIsFatal112) {
  EXPECT_EQ(ReadLine({"/MAIL"}).fatalCode, 112);
  EXPECT_EQ(ReadLine({"/MSGANNAME=x", "/MAIL"}).fatalCode, 112);
  EXPECT_EQ(ReadLine({"/MAIL", "TR"}).fatalCode, 0);
}

// Switch names match in any case, and an underscore in a value becomes a blank, since a value
// cannot contain one without quoting. An address is stored twice, as text and as parsed numbers,
// and both have to change together.
TEST(CommandLine, MessageSwitchesOverrideTheConfiguration) {
  Outcome out = ReadLine({"/MSGANNAME=Der_Sysop", "/msgvonname=Ich_Selbst", "/MsgAnAdr=2:240/5.1",
                     "/MSGVONADR=2:2426/1_", "/MAIL", "TR"});
  EXPECT_EQ(out.config.msgToName.view(), "Der Sysop");
  EXPECT_EQ(out.config.msgFromName.view(), "Ich Selbst");
  EXPECT_EQ(out.config.msgToAddressText.view(), "2:240/5.1");
  EXPECT_EQ(out.config.msgToAddress.net, 240);
  EXPECT_EQ(out.config.msgToAddress.point, 1);
  // The underscore rule applies to addresses as well: "2:2426/1_" keeps a trailing blank in its
  // text, and the net is still parsed as 2426.
  EXPECT_EQ(out.config.msgFromAddressText.view(), "2:2426/1 ");
  EXPECT_EQ(out.config.msgFromAddress.net, 2426);
  EXPECT_EQ(out.request.kind, DayReport);
  EXPECT_TRUE(out.request.mail);
}

TEST(CommandLine, NodeReportsCompleteTheNodeFromTheOwnAddress) {
  struct Case {
    std::vector<std::string> line;
    int kind;
    const char* node;
    const char* dates;
  };
  // Only what is missing in front is added: 35 gets zone and net, 241/35 gets the zone. A colon
  // stops the completion, so "2:35" stays as it is although it names no net; a point such as ".1"
  // is carried along.
  const Case cases[] = {
      {{"NMR", "35"}, NodeMonthReportN, "2:241/35", "0|03|96"},
      {{"NMR", "241/35", "02"}, NodeMonthReportNM, "2:241/35", "0|02|96"},
      {{"NMR", "2:241/35", "02", "95"}, NodeMonthReportNMY, "2:241/35", "0|02|95"},
      {{"NMR", "2:35"}, NodeMonthReportN, "2:35", "0|03|96"},
      {{"NMR", "35.1"}, NodeMonthReportN, "2:241/35.1", "0|03|96"},
      {{"NJR", "35"}, NodeYearReportN, "2:241/35", "0|0|96"},
      {{"NJR", "35", "95"}, NodeYearReportNY, "2:241/35", "0|0|95"},
  };
  for (const Case& c : cases) {
    Outcome out = ReadLine(c.line);
    EXPECT_EQ(out.fatalCode, 0) << c.line[1];
    EXPECT_EQ(out.request.kind, c.kind) << c.line[1];
    EXPECT_EQ(out.request.node.view(), c.node) << c.line[1];
    EXPECT_EQ(Dates(out.request), c.dates) << c.line[1];
  }
  EXPECT_EQ(ReadLine({"NMR"}).fatalCode, 101);
  EXPECT_EQ(ReadLine({"NJR"}).fatalCode, 101);
  // Shows that the scan has to come before the dispatch: the switch replaces the own address
  // 2:241/100, and node 7 is then completed to 1:105/7.
  EXPECT_EQ(ReadLine({"/MSGVONADR=1:105/42", "NMR", "7"}).request.node.view(), "1:105/7");
}

TEST(CommandLine, LongNodesAreCutToTheirField) {
  std::string node(200, '9');
  // The zone and net are put in front before the cut: "2:241/" takes 6 of the 49 characters, which
  // leaves room for 43 of the 200 nines.
  EXPECT_EQ(CompleteNode(node, "2:241/100").view(), ("2:241/" + node).substr(0, 49));
}

TEST(CommandLine, ShiftedMonthKnowsTheFollowingMonth) {
  struct Case {
    std::vector<std::string> line;
    int kind;
    int nextMonth;
    int nextYear;
  };
  // December moves on to month 1 of the next year, and the two-digit year wraps, so 12/99 is
  // followed by 1/0. Without a month on the line the following month is counted from today: March
  // 96 gives 4 and 96.
  const Case cases[] = {
      {{"VMR", "15", "12", "96"}, ShiftedMonthReportDMY, 1, 97},
      {{"VMR", "15", "12", "99"}, ShiftedMonthReportDMY, 1, 0},
      {{"VMR"}, ShiftedMonthReport, 4, 96},
      {{"VMR", "15"}, ShiftedMonthReportD, 4, 96},
      {{"VMR", "15", "06"}, ShiftedMonthReportDM, 7, 96},
  };
  for (const Case& c : cases) {
    Outcome out = ReadLine(c.line);
    EXPECT_EQ(out.request.kind, c.kind) << c.line.size();
    EXPECT_EQ(out.request.nextMonth, c.nextMonth) << c.line.size();
    EXPECT_EQ(out.request.nextYear, c.nextYear) << c.line.size();
  }
}

// The week runs backwards from the given day, which is entry 0. From 03.03.96 entry 3 is three
// days earlier, 29.02. in a leap year; from today, the 18th, entry 6 is the 12th. The day texts
// have no leading zero, even when the line gave "03".
TEST(CommandLine, WeekReportBuildsItsWeek) {
  Outcome out = ReadLine({"WR", "03", "03", "96"});
  EXPECT_EQ(out.request.kind, WeekReportDMY);
  EXPECT_EQ(out.request.week[0].day.view(), "3");
  EXPECT_EQ(out.request.week[3].day.view(), "29");
  EXPECT_EQ(out.request.week[3].month.view(), "2");
  EXPECT_EQ(ReadLine({"WR"}).request.kind, WeekReport);
  EXPECT_EQ(ReadLine({"WR"}).request.week[6].day.view(), "12");
}

TEST(CommandLine, WatchdogSwitches) {
  struct Case {
    std::vector<std::string> line;
    const char* today;
    int fatalCode;
  };
  // A star accepts any value in its place. LDOM follows the length of the month, so in February
  // 2000 the 29th passes and the 28th ends with 150. 15.03.96 is a Friday and 18.03.96 a Monday,
  // hence 151 for the latter; 01.01.00 is a Saturday only when 00 is read as 2000.
  const Case cases[] = {
      {{"/DATUM=*.*.*", "TR"}, "30.03.96", 0},
      {{"/DATUM=31.*.*", "TR"}, "30.03.96", 150},
      {{"/datum=ldom", "TR"}, "31.03.96", 0},
      {{"/DATUM=LastDayOfMonth", "TR"}, "30.03.96", 150},
      {{"/DATUM=LDOM", "TR"}, "29.02.00", 0},
      {{"/DATUM=LDOM", "TR"}, "28.02.00", 150},
      {{"/TAG=Freitag", "TR"}, "15.03.96", 0},
      {{"/tag=FREITAG", "TR"}, "18.03.96", 151},
      {{"/TAG=Samstag", "TR"}, "01.01.00", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLine(c.line, c.today).fatalCode, c.fatalCode) << c.line[0] << " " << c.today;
}

TEST(CommandLine, MatchKeywordComparesWholeUpperCasedWords) {
  EXPECT_TRUE(MatchKeyword("info", {"INFO"}));
  EXPECT_TRUE(MatchKeyword("Vt", {"VORTAGESREPORT", "VT"}));
  // A word that is merely the beginning of a keyword does not match.
  EXPECT_FALSE(MatchKeyword("VORTAG", {"VORTAGESREPORT", "VT"}));
  EXPECT_FALSE(MatchKeyword("", {"INFO"}));
  // Words are read into 100 bytes: only their first 99 characters count.
  std::string keyword(99, 'K');
  // The word has 103 characters; cut to 99 it equals the keyword, so the tail is ignored.
  EXPECT_TRUE(MatchKeyword(keyword + "TAIL", {keyword}));
  EXPECT_FALSE(MatchKeyword(std::string(5000, 'x'), {"INFO"}));
}

TEST(CommandLine, FourDigitYearsAndDaysTheirMonthHas) {
  struct Case {
    std::vector<std::string> line;
    int fatalCode;
    const char* dates;  // day|month|year when not fatal
  };
  // Four digits are accepted from 1980 to 2079 and stored as the last two, so 2005 becomes "05".
  // The day is checked against its own month and year: 29.02.2000 exists, 29.02.97 does not. With
  // the year left out, that of today is used.
  const Case cases[] = {
      {{"MR", "3", "1996"}, 0, "0|3|96"},      {{"JR", "2005"}, 0, "0|0|05"},
      {{"TR", "29", "02", "2000"}, 0, "29|02|00"}, {{"JR", "1979"}, 100, ""},
      {{"JR", "2080"}, 100, ""},               {{"TR", "31", "02", "96"}, 100, ""},
      {{"JR", "2079"}, 0, "0|0|79"},           {{"MR", "12", "1980"}, 0, "0|12|80"},
      {{"TR", "31", "12", "2079"}, 0, "31|12|79"},
      {{"WR", "31", "02", "96"}, 100, ""},     {{"TR", "29", "02", "97"}, 100, ""},
      {{"VMR", "31", "04", "96"}, 100, ""},    {{"TR", "31", "03"}, 0, "31|03|96"},
  };
  for (const Case& c : cases) {
    Outcome out = ReadLine(c.line);
    EXPECT_EQ(out.fatalCode, c.fatalCode) << c.line[0] << " " << c.line[1];
    // Fatal rows carry no expected dates, so the request is not compared for them.
    if (c.fatalCode == 0) {
      EXPECT_EQ(Dates(out.request), c.dates) << c.line[0] << " " << c.line[1];
    }
  }
}

TEST(CommandLine, WatchdogsThatCanNeverBeMetAreUsageErrors) {
  // A usage error carries no table code; a watchdog that is met or not met keeps its codes.
  const std::vector<std::string> refused[] = {
      {"/DATUM=foo", "TR"},    {"/DATUM=LastDay", "TR"}, {"/DATUM=", "TR"},       {"/DATUM=31.02.*", "TR"},
      {"/DATUM=29.02.97", "TR"}, {"/DATUM=1.2.3.4", "TR"}, {"/DATUM=0.*.*", "TR"}, {"/TAG=Saturday", "TR"},
      {"/TAG=", "TR"},
  };
  for (const auto& line : refused) {
    Outcome out;
    out.config.msgFromAddressText = "2:241/100";
    std::vector<std::string> all = {"zalvaris"};
    all.insert(all.end(), line.begin(), line.end());
    Words words(all.begin(), all.end());
    Trace trace;
    // Calls the scan directly to show that it refuses the value by itself, before any keyword is
    // dispatched.
    SwitchScan scan = ScanSwitches(words, "18.03.96", out.config, out.request, trace);
    // An ASSERT, because the next line reads fatal(), which makes sense only for a status that is
    // not ok.
    ASSERT_FALSE(scan.status.ok()) << line[0];
    EXPECT_EQ(scan.status.fatal().cause, FatalCause::Usage) << line[0];
  }
  // With a star for the year 29.02. is possible, because leap years have it. A four-digit year is
  // compared with the two digits of today, and Sonnabend is taken as another name for Samstag:
  // 16.03.96 is one, 18.03.96 is not and gives 151.
  EXPECT_EQ(ReadLine({"/DATUM=29.02.*", "TR"}, "29.02.96").fatalCode, 0);
  EXPECT_EQ(ReadLine({"/DATUM=18.03.1996", "TR"}, "18.03.96").fatalCode, 0);
  EXPECT_EQ(ReadLine({"/TAG=Sonnabend", "TR"}, "16.03.96").fatalCode, 0);
  EXPECT_EQ(ReadLine({"/TAG=sonnabend", "TR"}, "18.03.96").fatalCode, 151);
}

TEST(CommandLine, DateWordsThatAreNoDateAreUsageErrorsNamingTheWord) {
  struct Case {
    std::vector<std::string> line;
    const char* usage;
  };
  // The command line with the date split up is offered only when it fits: TR takes three date
  // words, MR two. The keyword in it is repeated as typed ("tr 05 03 1996"). Signs, a third digit
  // and an empty word are refused, and the escape byte comes back as "?", so that input cannot
  // steer the terminal.
  const Case cases[] = {
      {{"TR", "5.3.96"},
       "Tag \"5.3.96\": erwartet wird eine Zahl von 1 bis 31; Tag, Monat und Jahr stehen als eigene W\x94rter: TR 5 3 96"},
      {{"tr", "05.03.1996"},
       "Tag \"05.03.1996\": erwartet wird eine Zahl von 1 bis 31; Tag, Monat und Jahr stehen als eigene W\x94rter: tr 05 03 "
       "1996"},
      // Split, the date would be more words than the keyword takes: no command line is offered.
      {{"MR", "5.3.96"},
       "Monat \"5.3.96\": erwartet wird eine Zahl von 1 bis 12; Tag, Monat und Jahr stehen als eigene W\x94rter"},
      {{"MR", "03", "096"}, "Jahr \"096\": erwartet werden zwei Ziffern (96) oder vier von 1980 bis 2079 (1996)"},
      {{"MR", "3", "-96"}, "Jahr \"-96\": erwartet werden zwei Ziffern (96) oder vier von 1980 bis 2079 (1996)"},
      {{"JR", "19960"}, "Jahr \"19960\": erwartet werden zwei Ziffern (96) oder vier von 1980 bis 2079 (1996)"},
      {{"TR", "015"}, "Tag \"015\": erwartet wird eine Zahl von 1 bis 31"},
      {{"WR", "5x"}, "Tag \"5x\": erwartet wird eine Zahl von 1 bis 31"},
      {{"ER", "+3"}, "Monat \"+3\": erwartet wird eine Zahl von 0 bis 12 (0: das ganze Jahr)"},
      {{"NMR", "35", ""}, "Monat \"\": erwartet wird eine Zahl von 1 bis 12"},
      {{"VMR", "1", "2", "\x1b[2J"}, "Jahr \"?[2J\": erwartet werden zwei Ziffern (96) oder vier von 1980 bis 2079 (1996)"},
  };
  for (const Case& c : cases) {
    Outcome out = ReadLine(c.line);
    EXPECT_EQ(out.usage, c.usage) << c.line[1];
  }
  // The node of a node report is no date word.
  EXPECT_EQ(ReadLine({"NJR", "2:240/5.1", "96"}).usage, "");
}

TEST(CommandLine, WordsNoReportReadsAreNamed) {
  struct Case {
    std::vector<std::string> line;
    const char* unknownOption;
    const char* warning;
  };
  // An unknown option in the keyword's place fills unknownOption and leaves the warning empty; the
  // other cases fill only the warning. The literal "h\x94" "chstens" is split because c is a hex
  // digit and would otherwise be read as part of the escape.
  const Case cases[] = {
      {{"MR", "03", "96"}, "", ""},
      {{"NR"}, "", ""},
      {{"--foo"}, "--foo: unbekannte Option; siehe zalvaris --help", ""},
      {{"/MAIL", "-x", "MR"}, "-x: unbekannte Option; siehe zalvaris --help", ""},
      {{"/FOO", "MR", "03", "96"}, "/FOO: unbekannter Schalter; siehe zalvaris --help", ""},
      {{"XR"}, "", "XR ist kein Schl\x81sselwort; siehe zalvaris --help"},
      {{"TR", "05", "/MAIL"}, "", "/MAIL steht hinter dem Schl\x81sselwort; Schalter geh\x94ren davor"},
      {{"VT", "05"}, "", "VT nimmt kein Wort; zu viel: 05"},
      {{"TR", "1", "2", "3", "4"}, "", "TR nimmt h\x94" "chstens 3 W\x94rter (Tag Monat Jahr); zu viel: 4"},
      {{"MR", "03", "96", "/FOO", "x"}, "", "MR nimmt h\x94" "chstens 2 W\x94rter (Monat Jahr); zu viel: /FOO x"},
      {{"NMR", "35", "03", "96", "97"}, "", "NMR nimmt h\x94" "chstens 3 W\x94rter (Node Monat Jahr); zu viel: 97"},
      {{"nr", "a", "b\x07"}, "", "nr liest keine weiteren W\x94rter; nicht gelesen: a b?"},
  };
  for (const Case& c : cases) {
    Outcome out = ReadLine(c.line);
    // The line is built again with the program name in front, because the positions in the scan
    // count it as word 0.
    std::vector<std::string> all = {"zalvaris"};
    all.insert(all.end(), c.line.begin(), c.line.end());
    UnreadWords unread = ExplainUnreadWords(Words(all.begin(), all.end()), out.scan, out.request);
    EXPECT_EQ(unread.unknownOption, c.unknownOption) << c.line[0];
    EXPECT_EQ(unread.warning, c.warning) << c.line[0];
  }
}

TEST(CommandLine, DateWatchdogReachesTheLastYearOfTwoDigits) {
  for (const char* today : {"31.12.79", "01.01.80"}) {
    // The character at index 6 of "dd.mm.yy" is the first digit of the year, which picks the
    // switch that matches today. Both ends of the range are met: 79 is read as 2079 and 80 as
    // 1980.
    Outcome met = ReadLine({today[6] == '7' ? "/DATUM=31.12.2079" : "/DATUM=01.01.1980", "TR"}, today);
    EXPECT_EQ(met.usage, "") << today;
    EXPECT_EQ(met.fatalCode, 0) << today;
    EXPECT_EQ(met.request.kind, DayReport) << today;
  }
  // 2079 is a possible year that today does not meet, hence 150; 2080 and 1979 lie outside the
  // range and are usage errors.
  EXPECT_EQ(ReadLine({"/DATUM=*.*.2079", "TR"}, "18.03.96").fatalCode, 150);
  EXPECT_NE(ReadLine({"/DATUM=*.*.2080", "TR"}, "18.03.96").usage, "");
  EXPECT_NE(ReadLine({"/DATUM=*.*.1979", "TR"}, "18.03.96").usage, "");
}
