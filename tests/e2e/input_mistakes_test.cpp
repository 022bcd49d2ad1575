// What a new user gets wrong, run as a new user runs it: the example system with one mistake at a
// time. Each mistake ends in a warning or an error that names it, with the documented exit code;
// where the run goes on, the report is the one the run would write had the mistake's line been
// left out (a warning changes no byte of it), or, for what is now read as meant, the correct one.
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Reads a file of the source tree whole. A file that cannot be opened gives an empty string
// without a failure here; ExampleConfig notices that when it looks for a text in it.
std::string SourceFile(const std::string& rel) {
  std::ifstream in(std::string(ZALVARIS_SOURCE_DIR) + "/" + rel, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The example configuration with every occurrence of `from` replaced by `to`.
std::string ExampleConfig(const std::string& from = {}, const std::string& to = {}) {
  std::string config = SourceFile("examples/Zalvaris.cfg");
  // With no `from` the example comes back unchanged. An empty `to` deletes the text: if `from` is
  // a whole line with its line break, the lines after it move up by one; without the break a blank
  // line stays and the later numbers hold.
  if (from.empty()) return config;
  // One replacement is made, at the first match, so `from` must be long enough for its first
  // occurrence to be the line meant. A text that the example does not hold fails the test, so an
  // edit of the example cannot quietly turn a case into a run without its mistake.
  size_t at = config.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) config.replace(at, from.size(), to);
  return config;
}

// A scratch copy of the example system with this configuration, and the first time file's lines
// when they are given.
void SetUpExample(const ScratchDir& dir, const std::string& config, const std::string& line1 = {}) {
  // The message area msgbase/kosten is not created here: the case of the missing area relies on
  // that, and tests that need the area make it themselves. An empty line1 stands for the example's
  // own lines, so an empty time file would have to be written after this call.
  dir.Write("Zalvaris.cfg", config);
  dir.Write("xenia/line1.tim", line1.empty() ? SourceFile("examples/xenia/line1.tim") : line1);
  dir.Write("xenia/line2.tim", SourceFile("examples/xenia/line2.tim"));
  dir.MakeDir("reports");
}

// One row of the table below. Rows are filled by position, so a new field belongs at the end with
// a default value; in the middle it would shift the values behind it. A report is checked in one
// of two ways: against a reference run, given by referenceConfig and referenceWords, or for the
// text in reportHolds, which takes precedence.
struct Mistake {
  const char* name;
  std::string config;               // the example's, with the mistake
  std::vector<std::string> words;   // the command line
  int exitCode;
  std::string err;                  // a line that standard error must hold ("" for none at all)
  // Relative to the scratch directory. Where KOSTLOG is not read, because it is mistyped or
  // indented, the report lands beside Zalvaris.cfg as Maerz.096 and not in reports/. With "" no
  // file is looked for, which does not prove that none was written.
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
  // 99999999:99 is 99999999 * 60 + 99 = 6000000039 seconds, above the largest 32-bit value,
  // 2147483647. Each of the five calls is expected to count as that value, which gives the total
  // of 10737418235 in the table.
  std::string lines;
  // The leading 0 is written by hand, so the days must stay below 10. The fifth line, 08 Mar, is
  // the one the expected warning names as xenia/line1.tim:5.
  for (int day = 4; day <= 8; ++day)
    lines += "0" + std::to_string(day) + " Mar 1996 03:40:49  Mailed +49-2421-55501 (2:2410/35) OK 99999999:99 min.\n";
  return lines;
}

}  // namespace

// Each row runs zalvaris in a fresh copy of the example and checks exit code and standard error,
// then the report if the row names one. Comparing with a second run instead of a stored file keeps
// the rows valid when the layout of the report changes, and shows that a warning left no trace in
// it.
TEST(InputMistakes, EachIsNamedAndTheReportStaysAsItWouldBe) {
  const std::vector<std::string> month = {"MR", "03", "96"};
  const std::vector<std::string> april = {"MR", "04", "96"};  // Karfreitag, 05.04, is a holiday
  // The switch stands before the keyword; behind it, as in the row with MR 03 /MAIL, the run is
  // expected to end with a warning and exit code 255.
  const std::vector<std::string> mail = {"/MAIL", "MR", "03", "96"};
  const std::string example = ExampleConfig();
  // Without the second time file the seconds in the report come from the five damaged calls alone.
  const std::string damagedConfig = ExampleConfig("XENIATIMEFILE xenia/line2.tim\n", "");
  // Used twice: as the mistake itself in "no country code", and as the reference for LANDESCODE
  // 049, where connections with a country code count as foreign just the same.
  const std::string noCountryCode = ExampleConfig("LANDESCODE 49\n", "");
  // The reference for both unusable dates, 31.04 and 5.4: a holiday that holds on no day must
  // leave the same report as no such line. Those rows report April because a March report does not
  // cover the day.
  const std::string noKarfreitag = ExampleConfig("FEIERTAG 05.04             ; Karfreitag\n", "");
  // Umlauts stand in the expected texts as single bytes: \x81, \x84 and \x94 for u, a and o with
  // their dots. A hex escape takes in all hex digits that follow, so where the next letter is one
  // of a to f the literal is split, as in "ge\x94" "ffnet"; unsplit, \x94ff would be one number
  // too large for a char. Here n follows \x84, so no split is needed.
  const std::string kNoAddress = "keine vollst\x84ndige FidoNet-Adresse Zone:Netz/Node[.Point] wie 2:2410/100";
  // The numbers in the expected warnings are lines of the example configuration, which has 127 of
  // them: a line appended to it is reported as 128. Adding or removing a line in the example means
  // adjusting the numbers behind it here and in the ConfigurationCheck tests.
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
      // Time files: a byte order mark that an editor wrote before the first line is no part of
      // it (the first call was lost); a directory and a device are refused with their reason
      // (the one gave none, the other was read without end).
      {"byte order mark before a time file's first call", example, {"NR"}, 0, "", "reports/AllNode.ber", example,
       {"NR"}, {}, "\xEF\xBB\xBF" + SourceFile("examples/xenia/line1.tim")},
      {"time file that is a directory", ExampleConfig("XENIATIMEFILE xenia/line2.tim", "XENIATIMEFILE xenia"), month,
       255, "zalvaris: Fehler 255: Kann die Zeitdatei nicht zum \x94" "ffnen bewegen: xenia: Is a directory\n", "", "",
       {}},
      {"time file that is a device", ExampleConfig("XENIATIMEFILE xenia/line2.tim", "XENIATIMEFILE /dev/zero"), month,
       255, "zalvaris: Fehler 255: Kann die Zeitdatei nicht zum \x94" "ffnen bewegen: /dev/zero: Invalid argument\n", "",
       "", {}},
      // The command line: a date word is a day, a month or a year, nothing else.
      {"dotted date", example, {"TR", "5.3.96"}, 255,
       "zalvaris: Fehler 255: Tag \"5.3.96\": erwartet wird eine Zahl von 1 bis 31; Tag, Monat und Jahr stehen als "
       "eigene W\x94rter: TR 5 3 96\n",
       "", "", {}},
      {"dotted date with a four-digit year", example, {"TR", "05.03.1996"}, 255,
       "zalvaris: Fehler 255: Tag \"05.03.1996\": erwartet wird eine Zahl von 1 bis 31; Tag, Monat und Jahr stehen "
       "als eigene W\x94rter: TR 05 03 1996\n",
       "", "", {}},
      {"three-digit year", example, {"MR", "03", "096"}, 255,
       "zalvaris: Fehler 255: Jahr \"096\": erwartet werden zwei Ziffern (96) oder vier von 1980 bis 2079 (1996)\n", "",
       "", {}},
      {"negative year", example, {"MR", "3", "-96"}, 255,
       "zalvaris: Fehler 255: Jahr \"-96\": erwartet werden zwei Ziffern (96) oder vier von 1980 bis 2079 (1996)\n", "",
       "", {}},
      {"five-digit year", example, {"JR", "19960"}, 255,
       "zalvaris: Fehler 255: Jahr \"19960\": erwartet werden zwei Ziffern (96) oder vier von 1980 bis 2079 (1996)\n",
       "", "", {}},
      {"day with a letter", example, {"TR", "5x", "03", "96"}, 255,
       "zalvaris: Fehler 255: Tag \"5x\": erwartet wird eine Zahl von 1 bis 31\n", "", "", {}},
      // An option or switch nobody knows names itself before the usage pages.
      {"unknown long option", example, {"--foo"}, 255, "zalvaris: --foo: unbekannte Option; siehe zalvaris --help\n",
       "", "", {}},
      {"unknown short option", example, {"-x"}, 255, "zalvaris: -x: unbekannte Option; siehe zalvaris --help\n", "", "",
       {}},
      {"unknown switch", example, {"/FOO", "MR", "03", "96"}, 255,
       "zalvaris: /FOO: unbekannter Schalter; siehe zalvaris --help\n", "", "", {}},
      {"switch after the keyword", example, {"MR", "03", "/MAIL"}, 255,
       "zalvaris: Warnung: /MAIL steht hinter dem Schl\x81sselwort; Schalter geh\x94ren davor\n", "", "", {}},
      {"unknown keyword", example, {"MONATREPORT", "03", "96"}, 255,
       "zalvaris: Warnung: MONATREPORT ist kein Schl\x81sselwort; siehe zalvaris --help\n", "", "", {}},
      // Words after the last one a keyword takes are named; the run goes on as without them.
      {"a word too many", example, {"TR", "15", "03", "96", "x"}, 255,
       "zalvaris: Warnung: TR nimmt h\x94" "chstens 3 W\x94rter (Tag Monat Jahr); zu viel: x\n", "", "", {}},
      {"words after the all-nodes keyword", example, {"NR", "03", "96"}, 0,
       "zalvaris: Warnung: NR liest keine weiteren W\x94rter; nicht gelesen: 03 96\n", "reports/AllNode.ber", example,
       {"NR"}},
      {"words after INFO", example, {"INFO", "x"}, 0,
       "zalvaris: Warnung: INFO liest keine weiteren W\x94rter; nicht gelesen: x\n", "", "", {}},
      {"output mode in capitals", example, {"--screen=PLAIN", "MR", "03", "96"}, 0, "", "reports/Maerz.096", example,
       month},
      // Zalvaris.cfg: read as meant.
      {"TAB between key and value", ExampleConfig("VORWAHL_TB_2 0221", "VORWAHL_TB_2\t0221"), month, 0, "",
       "reports/Maerz.096", example, month},
      {"TAB between a holiday key and its date", ExampleConfig("FEIERTAG 05.04", "FEIERTAG\t05.04"), april, 0, "",
       "reports/April.096", example, april},
      {"byte order mark", "\xEF\xBB\xBF" + example, month, 0, "", "reports/Maerz.096", example, month},
      {"country code with +", ExampleConfig("LANDESCODE 49", "LANDESCODE +49"), month, 0, "", "reports/Maerz.096",
       example, month},
      {"country code with 00", ExampleConfig("LANDESCODE 49", "LANDESCODE 0049"), month, 0, "", "reports/Maerz.096",
       example, month},
      // Zalvaris.cfg: said, and read as it always was.
      {"no country code", noCountryCode, month, 0,
       "Zalvaris.cfg: Warnung: kein LANDESCODE: jede Verbindung mit L\x84ndervorwahl wird als Auslandsverbindung "
       "gerechnet (f\x81r Deutschland: LANDESCODE 49)\n",
       "reports/Maerz.096", "", {}, "Die Anzahl der verbrauchten Einheiten ..... :   2834 = 340.08 DM\n"},
      {"country code with a leading 0", ExampleConfig("LANDESCODE 49", "LANDESCODE 049"), month, 0,
       "Zalvaris.cfg:18: Warnung: LANDESCODE erwartet die eigene L\x84ndervorwahl wie 49, +49 oder 0049, nicht \"049\"; "
       "so gilt jede Verbindung mit L\x84ndervorwahl als Auslandsverbindung\n",
       "reports/Maerz.096", noCountryCode, month},
      {"area code without its 0", ExampleConfig("VORWAHL_TB_2 0221", "VORWAHL_TB_2 221"), month, 0,
       "Zalvaris.cfg:72: Warnung: die Vorwahl 221 beginnt nicht mit 0 (gemeint ist wohl 0221): Anrufe mit der Vorwahl "
       "0221 fallen nicht in diese Zone\n",
       "reports/Maerz.096", ExampleConfig("VORWAHL_TB_2 0221          ; Koeln (Beispiel, ca. 65 km)\n", ""), month},
      {"country code without its dash", ExampleConfig("VORWAHL_TB_4 31-", "VORWAHL_TB_4 31"), month, 0,
       "Zalvaris.cfg:99: Warnung: die L\x84ndervorwahl 31 endet nicht mit - (gemeint ist wohl 31-): Anrufe mit der "
       "L\x84ndervorwahl 31 fallen nicht in diese Zone\n",
       "reports/Maerz.096", ExampleConfig("VORWAHL_TB_4 31-           ; Niederlande (Beispiel)\n", ""), month},
      {"area code in two zones", example + "VORWAHL_TB_3 0221\n", month, 0,
       "Zalvaris.cfg:128: Warnung: die Vorwahl 0221 steht schon in Zeile 72 (Tarifzone 2): es gilt die niedrigere "
       "Zone, 2\n",
       "reports/Maerz.096", example, month},
      {"prefix of a zone that is never searched", example + "VORWAHL_TB_7 0911\n", month, 0,
       "Zalvaris.cfg:128: Warnung: Tarifzone 7 hat Vorwahlen, wird aber nie durchsucht (keine Zeile TB_7_... und "
       "keine h\x94here): ihre Vorwahlen z\x84hlen nicht\n",
       "reports/Maerz.096", example, month},
      {"foreign zone below a domestic one", ExampleConfig("TB_2_AUSLAND NEIN", "TB_2_AUSLAND JA"), month, 0,
       "Zalvaris.cfg:71: Warnung: Tarifzone 2 ist Ausland, liegt aber unter der h\x94" "chsten Inlandszone 3 und wird "
       "darum nach Ortsnetzkennzahlen durchsucht; Auslandszonen geh\x94ren \x81" "ber die Inlandszonen\n",
       "reports/Maerz.096", example, month},
      {"zone beyond the table", example + "TB_10_NAME Mond\n", month, 0,
       "Zalvaris.cfg:128: Warnung: unbekannter Schl\x81ssel TB_10_NAME; Tarifzonen gibt es nur von 0 bis 9\n",
       "reports/Maerz.096", example, month},
      {"foreign flag in English", ExampleConfig("TB_4_AUSLAND JA", "TB_4_AUSLAND yes"), month, 0,
       "Zalvaris.cfg:98: Warnung: TB_4_AUSLAND erwartet JA oder NEIN, nicht \"yes\"; gelesen wird NEIN (Inland)\n",
       "reports/Maerz.096", ExampleConfig("TB_4_AUSLAND JA", "TB_4_AUSLAND NEIN"), month},
      {"holiday that is no day", ExampleConfig("FEIERTAG 05.04", "FEIERTAG 31.04"), april, 0,
       "Zalvaris.cfg:104: Warnung: FEIERTAG 31.04 ist kein Tag des Kalenders; so gilt er an keinem Tag\n",
       "reports/April.096", noKarfreitag, april},
      {"holiday not written DD.MM", ExampleConfig("FEIERTAG 05.04", "FEIERTAG 5.4"), april, 0,
       "Zalvaris.cfg:104: Warnung: FEIERTAG erwartet Tag und Monat als TT.MM wie 24.12, nicht \"5.4\"; so gilt er an "
       "keinem Tag\n",
       "reports/April.096", noKarfreitag, april},
      {"no unit price", ExampleConfig("EINHEITENPREIS 0.12\n", ""), month, 0,
       "Zalvaris.cfg: Warnung: kein EINHEITENPREIS: jeder Betrag ist 0.00 (etwa EINHEITENPREIS 0.12)\n",
       "reports/Maerz.096", "", {}, "Die Anzahl der verbrauchten Einheiten ..... :   1021 =   0.00 DM\n"},
      {"unit price with its currency", ExampleConfig("EINHEITENPREIS 0.12", "EINHEITENPREIS 0.12 DM"), month, 0,
       "Zalvaris.cfg:33: Warnung: EINHEITENPREIS nimmt nur ein Wort: gelesen wird \"0.12\", nicht \"DM\" (ein "
       "Kommentar beginnt mit ;)\n",
       "reports/Maerz.096", example, month},
      {"message area path with a blank", ExampleConfig("MSGPFAD msgbase/kosten", "MSGPFAD msg base/kosten"), month, 0,
       "Zalvaris.cfg:118: Warnung: MSGPFAD nimmt nur ein Wort: gelesen wird \"msg\", nicht \"base/kosten\" (ein "
       "Kommentar beginnt mit ;)\n",
       "reports/Maerz.096", example, month},
      {"key glued to its value", ExampleConfig("KOSTLOG reports", "KOSTLOGreports"), month, 0,
       "Zalvaris.cfg:15: Warnung: KOSTLOGreports wird als KOSTLOG mit dem Wert \"reports\" gelesen; fehlt ein "
       "Leerzeichen hinter KOSTLOG?\n",
       "reports/Maerz.096", example, month},
      {"indented key", ExampleConfig("KOSTLOG reports", " KOSTLOG reports"), month, 0,
       "Zalvaris.cfg:15: Warnung: die Zeile beginnt mit einem Leerzeichen oder Tabulator und ist damit ein Kommentar: "
       "KOSTLOG wird nicht gelesen\n",
       "Maerz.096", ExampleConfig("KOSTLOG reports", ""), month},
      // The nearest key is named up to three letters off and less than a third of the key.
      {"unknown key three letters off", ExampleConfig("XENIATIMEFILE xenia/line2.tim", "XENIAXIMXFILX xenia/line2.tim"),
       month, 0,
       "Zalvaris.cfg:12: Warnung: unbekannter Schl\x81ssel XENIAXIMXFILX; meinten Sie XENIATIMEFILE?\n",
       "reports/Maerz.096", ExampleConfig("XENIATIMEFILE xenia/line2.tim", ""), month},
      {"unknown key four letters off", ExampleConfig("XENIATIMEFILE xenia/line2.tim", "XENIAXIMXFIXX xenia/line2.tim"),
       month, 0,
       "Zalvaris.cfg:12: Warnung: unbekannter Schl\x81ssel XENIAXIMXFIXX; die Zeile wird nicht gelesen\n",
       "reports/Maerz.096", ExampleConfig("XENIATIMEFILE xenia/line2.tim", ""), month},
      {"time file listed twice", example + "XENIATIMEFILE xenia/line1.tim\n", month, 0,
       "Zalvaris.cfg:128: Warnung: XENIATIMEFILE \"xenia/line1.tim\" steht schon in Zeile 11: ihre Verbindungen werden "
       "doppelt gez\x84hlt\n",
       "reports/Maerz.096", "", {}, "Anzahl der ausgegangenen Anrufe ........... :    242\n"},
      {"small-log switch beyond eight bits", ExampleConfig("SMALLLOG 1", "SMALLLOG 256"), month, 0,
       "Zalvaris.cfg:20: Warnung: SMALLLOG 256 wird als 0 gelesen (nur die unteren 8 Bit z\x84hlen), also aus statt "
       "an\n",
       "reports/Maerz.096", ExampleConfig("SMALLLOG 1", "SMALLLOG 0"), month},
      {"currency longer than its room", ExampleConfig("LANDESWAEHRUNG DM", "LANDESWAEHRUNG Euro"), month, 0,
       "Zalvaris.cfg:17: Warnung: LANDESWAEHRUNG \"Euro\" ist l\x84nger als 3 Zeichen; gelesen wird \"Eur\"\n",
       "reports/Maerz.096", ExampleConfig("LANDESWAEHRUNG DM", "LANDESWAEHRUNG Eur"), month},
      {"report charset without its dash", ExampleConfig("REPORTZEICHENSATZ UTF-8", "REPORTZEICHENSATZ UTF8"), month, 0,
       "Zalvaris.cfg:26: Warnung: REPORTZEICHENSATZ erwartet UTF-8 oder CP437, nicht \"UTF8\"; gelesen wird CP437\n",
       "reports/Maerz.096", ExampleConfig("REPORTZEICHENSATZ UTF-8", "REPORTZEICHENSATZ CP437"), month},
      {"export switched on in words", ExampleConfig("CSVEXPORT 1", "CSVEXPORT ja"), month, 0,
       "Zalvaris.cfg:28: Warnung: CSVEXPORT erwartet 1 (an) oder 0 (aus), nicht \"ja\"; gelesen wird 0 (aus)\n",
       "reports/Maerz.096", ExampleConfig("CSVEXPORT 1", "CSVEXPORT 0"), month},
      // The message: an address that is no address is said, and refused where a message is posted.
      {"own address without a zone", ExampleConfig("MSGVONADR 2:2410/100", "MSGVONADR 2410/100"), month, 0,
       "Zalvaris.cfg:124: Warnung: MSGVONADR \"2410/100\": " + kNoAddress + "; eine kurze Node (NMR 35) wird damit "
       "falsch erg\x84nzt, und ein Lauf mit /MAIL bricht ab, ehe er etwas schreibt\n",
       "reports/Maerz.096", example, month},
      {"own address without a zone, with /MAIL", ExampleConfig("MSGVONADR 2:2410/100", "MSGVONADR 2410/100"), mail, 3,
       "zalvaris: Fehler 3: MSGVONADR 2410/100: " + kNoAddress + "; mit /MAIL wird nichts geschrieben\n", "", "", {}},
      {"switch address with a full stop, with /MAIL", example, {"/MSGVONADR=2:2410.100", "/MAIL", "MR", "03", "96"},
       255, "zalvaris: Fehler 255: /MSGVONADR=2:2410.100: " + kNoAddress + "; mit /MAIL wird nichts geschrieben\n", "",
       "", {}},
      {"switch address with dashes", example, {"/MSGANADR=2-2410-100", "MR", "03", "96"}, 0,
       "/MSGANADR=2-2410-100: Warnung: " + kNoAddress + "; mit /MAIL bricht der Lauf ab, ehe er etwas schreibt\n",
       "reports/Maerz.096", example, month},
      {"exit level beyond 255", ExampleConfig("MSGEXITLEVEL 250", "MSGEXITLEVEL 300"), month, 3,
       "zalvaris: Fehler 3: Zalvaris.cfg:126: MSGEXITLEVEL 300 liegt nicht zwischen 0 und 255, den Exit-Codes eines "
       "Prozesses\n",
       "", "", {}},
      {"message attributes beyond 32 bits", ExampleConfig("MSGATTRIB 256", "MSGATTRIB 4294967552"), month, 3,
       "zalvaris: Fehler 3: Zalvaris.cfg:127: MSGATTRIB 4294967552 passt nicht in die 32 Bit der Attribute einer "
       "Nachricht\n",
       "", "", {}},
      {"-h", example, {"-h"}, 0, "", "", "", {}},
      {"-V", example, {"-V"}, 0, "", "", "", {}},
  };
  // With a directory of its own for each row, no file left by an earlier row can satisfy a check.
  // A failed EXPECT goes on with the row, whereas a failed ASSERT leaves the whole test and the
  // rows after it do not run.
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.name);
    ScratchDir dir;
    SetUpExample(dir, m.config, m.line1);
    // The two files exist but hold no Squish data, so the message expected is that of a damaged
    // area and not of a missing one. The row is recognized by its configuration, so a further row
    // with MSGTYPE Squish gets the same files.
    if (m.config.find("MSGTYPE Squish") != std::string::npos) {
      dir.Write("msgbase/kosten.sqd", "no Squish base\n");
      dir.Write("msgbase/kosten.sqi", "");
    }
    // Plain lines, as from cron or a service: a fatal error is then one line on standard error.
    RunOptions plain;
    plain.env["ZALVARIS_SCREEN"] = "plain";
    RunResult run = dir.Run(m.words, plain);
    // The refused values would look valid if they were cut to size: MSGATTRIB 4294967552 is 2^32 +
    // 256 and would leave 256, the example's own value, and MSGEXITLEVEL 300 would leave 300 - 256
    // = 44. Both rows expect exit code 3 instead.
    EXPECT_EQ(run.exitCode, m.exitCode) << run.err;
    // An empty err means that nothing at all may be written, which shows that input read as meant,
    // such as 0,12 or a TAB behind a key, brings no warning.
    if (m.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      // A search and not a comparison, so a row may give just the beginning of a line, as "damaged
      // durations" does. XENIAXIMXFILX is three letters off XENIATIMEFILE, less than a third of
      // its 13, and is answered with that key; XENIAXIMXFIXX is four off and gets no suggestion.
      EXPECT_NE(run.err.find(m.err), std::string::npos) << run.err;
    }
    // The short options must print what the long ones print. The long one runs without the plain
    // mode, so the text must not depend on it. Taking words[0] requires at least one word in each
    // row.
    if (m.words[0] == "-h" || m.words[0] == "-V") {
      EXPECT_EQ(run.out, dir.Run({m.words[0] == "-h" ? "--help" : "--version"}).out);
      continue;
    }
    if (m.report.empty()) continue;
    // Asserted first because Read answers a missing file with a marker text, and two missing
    // reports of the same name would compare equal below.
    ASSERT_TRUE(dir.Exists(m.report)) << m.report;
    // One line of the report stands for the whole here. Without LANDESCODE it shows 2834 units,
    // and 2834 * 0.12 = 340.08 DM; without a unit price it shows 1021 units and an amount of 0.00.
    if (!m.reportHolds.empty()) {
      EXPECT_NE(dir.Read(m.report).find(m.reportHolds), std::string::npos) << dir.Read(m.report);
      continue;
    }
    ScratchDir reference;
    // line1 is not passed on: the reference reads the example's own time file, which is how the
    // byte order mark row shows that the extra bytes change nothing.
    SetUpExample(reference, m.referenceConfig);
    // The reference runs with the default options, thus in another screen mode than the run above,
    // and the reports must agree all the same.
    ASSERT_EQ(reference.Run(m.referenceWords).exitCode, 0);
    // A value read as another one is compared with that other one: of SMALLLOG 256 the lower eight
    // bits are 0, so its reference has SMALLLOG 0, and Euro, cut to three characters, is compared
    // with Eur.
    EXPECT_EQ(dir.Read(m.report), reference.Read(m.report));
  }
}

TEST(InputMistakes, HelpNamesEveryKeywordOptionVariableAndExitCode) {
  ScratchDir dir;
  // The directory is empty, so the help must come without a Zalvaris.cfg.
  RunResult help = dir.Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Keywords are looked for with the exact gap to their short form, so a changed column width
  // fails too. Exit codes stand between blanks because a bare 75 would also be found inside a
  // longer number such as 1755. Presence is checked, not order.
  for (const char* word : {"VORTAGESREPORT           VT", "TAGESREPORT              TR", "WOCHENREPORT             WR",
                           "MONATSREPORT             MR", "VERSETZTERMONATSREPORT   VMR", "JAHRESREPORT             JR",
                           "NODEMONATSREPORT         NMR", "NODEJAHRESREPORT         NJR", "NODEREPORT               NR",
                           "EINZELVERBINDUNGSREPORT  ER", "INFO", "/Debug", "/Mail", "--help, -h", "--version, -V",
                           "--check", "--screen=", "ZALVARIS_SCREEN", "NO_COLOR", "ZALVARIS_TONE_LOG", "ZALVARIS_LOCK_WAIT", " 75 ",
                           "LC_ALL", "Exit-Codes", " 110 ", " 255 "})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

// Shows that the unchanged example draws no message, so that what the tests below find comes from
// the mistakes they put in.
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

// Puts five mistakes into one file and compares the whole output, so an extra message or a changed
// order fails too. --check writes its warnings to standard output, where a run puts them on
// standard error, and returns 1.
TEST(ConfigurationCheck, NamesEveryProblemWithItsLine) {
  ScratchDir dir;
  std::string config = ExampleConfig("KOSTLOG reports", "KOSTLOK reports");
  // The counts are the lengths of the texts looked for: 8 + 1 + 1 = 10 here, 17 + 1 + 24 = 42 for
  // TB_1_WOCHENSTRUCT, 14 + 1 + 4 = 19 for EINHEITENPREIS. A wrong count would eat into the rest
  // of the line or leave some of the old value. If a text is gone from the example, replace throws
  // std::out_of_range for npos and the test fails.
  config.replace(config.find("SMALLLOG 1"), 10, "SMALLLOG ja");
  // The last digit is dropped, which leaves 23 digits for 24 hours.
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

// Each problem that a run would meet in the files and directories the configuration names, found
// without reading a time file: the example system with one mistake at a time.
TEST(ConfigurationCheck, NamesWhatTheSystemLacksWithItsLine) {
  // The beginning that the three message area cases share; each adds its reason in brackets and
  // the path.
  const std::string kArea = "Fehler 110: Die angegebene MsgArea kann nicht ge\x94" "ffnet werden";
  struct Case {
    const char* name;
    std::string config;
    std::string out;
    bool area = true;  // the message area is there
  } cases[] = {
      {"report directory missing", ExampleConfig("KOSTLOG reports", "KOSTLOG berichte"),
       "Zalvaris.cfg:15: Fehler: KOSTLOG \"berichte\": kein Verzeichnis, das einen neuen Bericht aufnimmt (No such file "
       "or directory); so bricht jeder Bericht mit Fehler 2 ab\n"},
      {"report directory that is a file", ExampleConfig("KOSTLOG reports", "KOSTLOG Zalvaris.cfg"),
       "Zalvaris.cfg:15: Fehler: KOSTLOG \"Zalvaris.cfg\": kein Verzeichnis, das einen neuen Bericht aufnimmt (Not a "
       "directory); so bricht jeder Bericht mit Fehler 2 ab\n"},
      {"time file missing", ExampleConfig("xenia/line2.tim", "xenia/line3.tim"),
       "Zalvaris.cfg:12: Fehler: XENIATIMEFILE \"xenia/line3.tim\": No such file or directory; so bricht jeder Lauf mit "
       "Fehler 255 ab\n"},
      {"time file that is a directory", ExampleConfig("xenia/line2.tim", "xenia"),
       "Zalvaris.cfg:12: Fehler: XENIATIMEFILE \"xenia\": ein Verzeichnis, keine Datei; so bricht jeder Lauf mit Fehler "
       "255 ab\n"},
      // A check that read the time file would wait here for a writer that never comes.
      {"time file that is a pipe", ExampleConfig("xenia/line2.tim", "xenia/pipe.tim"),
       "Zalvaris.cfg:12: Fehler: XENIATIMEFILE \"xenia/pipe.tim\": keine gew\x94hnliche Datei; so bricht jeder Lauf mit "
       "Fehler 255 ab\n"},
      {"unknown message type", ExampleConfig("MSGTYPE SDM", "MSGTYPE JAM"),
       "Zalvaris.cfg:119: Fehler: so bricht jeder Lauf mit /MAIL ab: " + kArea +
           " (MSGTYPE JAM ist weder SQUISH noch SDM): msgbase/kosten\n"},
      {"message area missing", ExampleConfig(),
       "Zalvaris.cfg:118: Fehler: so bricht jeder Lauf mit /MAIL ab: " + kArea +
           " (nicht vorhanden): msgbase/kosten: No such file or directory\n",
       false},
      {"message area that is no Squish base", ExampleConfig("MSGTYPE SDM", "MSGTYPE Squish"),
       "Zalvaris.cfg:118: Fehler: so bricht jeder Lauf mit /MAIL ab: " + kArea +
           " (keine oder eine besch\x84" "digte Squish-Area): msgbase/kosten\n",
       false},
      {"header file missing", ExampleConfig("MSGSUBJEKT Telefonkosten", "MSGSUBJEKT Telefonkosten\nMSGHEADERFILE kopf.txt"),
       "Zalvaris.cfg:123: Warnung: MSGHEADERFILE \"kopf.txt\": No such file or directory; die Nachricht wird ohne diese "
       "Datei geschrieben\n"},
      // The warnings of a run, each with its line, the error among them, those of the whole file last.
      {"warnings and an error of the configuration",
       ExampleConfig("VORWAHL_TB_2 0221", "VORWAHL_TB_2 221") + "FEIERTAG 31.04\nMSGVONADR 2410/100\n"
                                                                 "MSGEXITLEVEL 300\nLANDESCODE\n",
       "Zalvaris.cfg:72: Warnung: die Vorwahl 221 beginnt nicht mit 0 (gemeint ist wohl 0221): Anrufe mit der Vorwahl "
       "0221 fallen nicht in diese Zone\n"
       "Zalvaris.cfg:128: Warnung: FEIERTAG 31.04 ist kein Tag des Kalenders; so gilt er an keinem Tag\n"
       "Zalvaris.cfg:129: Warnung: Schl\x81ssel MSGVONADR doppelt (zuerst in Zeile 124); es gilt der Wert dieser Zeile\n"
       "Zalvaris.cfg:129: Warnung: MSGVONADR \"2410/100\": keine vollst\x84ndige FidoNet-Adresse Zone:Netz/Node[.Point] "
       "wie 2:2410/100; eine kurze Node (NMR 35) wird damit falsch erg\x84nzt, und ein Lauf mit /MAIL bricht ab, ehe er "
       "etwas schreibt\n"
       "Zalvaris.cfg:130: Warnung: Schl\x81ssel MSGEXITLEVEL doppelt (zuerst in Zeile 126); es gilt der Wert dieser "
       "Zeile\n"
       "Zalvaris.cfg:130: Fehler: MSGEXITLEVEL 300 liegt nicht zwischen 0 und 255, den Exit-Codes eines Prozesses\n"
       "Zalvaris.cfg:131: Warnung: Schl\x81ssel LANDESCODE doppelt (zuerst in Zeile 18); es gilt der Wert dieser Zeile\n"
       "Zalvaris.cfg:131: Warnung: LANDESCODE erwartet die eigene L\x84ndervorwahl wie 49, +49 oder 0049, nicht \"\"; so "
       "gilt jede Verbindung mit L\x84ndervorwahl als Auslandsverbindung\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    SetUpExample(dir, c.config);
    // For the cases that are not about the area, its absence would add a second message to the one
    // under test.
    if (c.area) dir.MakeDir("msgbase/kosten");
    if (c.config.find("MSGTYPE Squish") != std::string::npos) {
      dir.Write("msgbase/kosten.sqd", "no Squish base\n");
      dir.Write("msgbase/kosten.sqi", "");
    }
    // Made in each case, though one configuration names it. It must come after SetUpExample, which
    // creates the folder xenia, and needs the full path because the test itself does not run in
    // the scratch directory.
    ASSERT_EQ(mkfifo((dir.path() + "/xenia/pipe.tim").c_str(), 0600), 0);
    RunResult run = dir.Run({"--check"});
    // A warning alone is enough for exit code 1: the header file case expects nothing worse.
    EXPECT_EQ(run.exitCode, 1);
    // The whole output is compared, so one mistake must not draw a further message that merely
    // follows from it.
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
}

// The answer is a single line without a line number, since there is no line to name, and no
// findings about absent keys follow it. It counts as a problem like those above, with exit code 1.
TEST(ConfigurationCheck, MissingConfigurationIsAProblem) {
  ScratchDir dir;
  RunResult run = dir.Run({"--check"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Zalvaris.cfg: Fehler: nicht zu lesen: No such file or directory\n");
}
