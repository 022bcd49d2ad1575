/*
 * Feeds short configuration texts to the check and compares the German messages that come back,
 * whose umlauts are code page 437 bytes such as \x81 for ü. Tests of line problems go through
 * WarningsOf, which lets the check write into a pipe and returns what arrived there. The absent
 * keys belong to no line and CheckConfigText leaves them out, so the last test takes its findings
 * from ReadCheckedConfigText instead. Suggestions for misspelt keys are also tested directly
 * through NearestConfigKey. The tests share no state: each call builds its own pipe or Config.
 */
#include "config/config_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "config/config_reader.h"

namespace {

// The warnings CheckConfigText gives for text, one line each.
std::string WarningsOf(std::string_view text) {
  int fds[2];
  // O_NONBLOCK is what ends the read loop below: the write end is still open then, so a blocking
  // read on the emptied pipe would wait forever instead of returning -1. Nothing is read until the
  // check returns, so the whole output has to fit in the pipe; a write to a full pipe fails rather
  // than hangs.
  EXPECT_EQ(pipe2(fds, O_NONBLOCK), 0);
  Warnings warnings(true, false, fds[1]);
  CheckConfigText(text, warnings);
  std::string lines;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) lines.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  close(fds[1]);
  return lines;
}

}  // namespace

// The slips are one or two edits away: XENIATIMFILE lacks one E, and EINHEITSPREIS needs S
// replaced by EN. FOO and COLOR are so short that hardly an edit is allowed, and an empty string
// means no suggestion.
TEST(ConfigCheck, NearestKeyOnlyForASlipOfTheFinger) {
  EXPECT_EQ(NearestConfigKey("XENIATIMFILE"), "XENIATIMEFILE");
  EXPECT_EQ(NearestConfigKey("KOSTLOK"), "KOSTLOG");
  EXPECT_EQ(NearestConfigKey("TB_2_TARIFDAUR_3"), "TB_2_TARIFDAUER_3");
  EXPECT_EQ(NearestConfigKey("EINHEITSPREIS"), "EINHEITENPREIS");
  EXPECT_EQ(NearestConfigKey("FOO"), "");
  EXPECT_EQ(NearestConfigKey("COLOR"), "");
}

// Guards against false alarms. The indented lines are comments whose first word is no key, the
// repeated keys are list keys, and the lower-case key is found because KeyOfWord upper-cases the
// word. Both decimal signs, 0,12 and 13.5, are accepted. SMALLLOG -1 passes because its lower 8
// bits are 255, not 0, so the value still means on.
TEST(ConfigCheck, CommentsListsAndGoodValuesGiveNoWarning) {
  EXPECT_EQ(WarningsOf("; comment\r\n\r\n   indented\r\n\tTAB\r\nXENIATIMEFILE a\r\nxeniatimefile b\r\n"
                       "FEIERTAG 01.01\r\nFEIERTAG 02.01\r\nVORWAHL_TB_1 0241\r\nVORWAHL_TB_1 0221\r\n"
                       "EINHEITENPREIS 0,12 ; Pfennig\r\nTB_3_TARIFDAUER_1 13.5\r\nSMALLLOG -1\r\n"
                       "TB_0_WOCHENSTRUCT 123451234512345123451234\r\n"),
            "");
}

TEST(ConfigCheck, EachProblemWithItsLine) {
  EXPECT_EQ(WarningsOf("KOSTLOG a\nTB_07_NAME x\nKOSTLOG b\nMSGEXITLEVEL\nTB_2_TARIFDAUER_1 1.2.3\n"
                       "TB_2_WOCHENENDSTRUCT 444443333333333333333446\n"),
            "Zalvaris.cfg:2: Warnung: unbekannter Schl\x81ssel TB_07_NAME; meinten Sie TB_0_NAME?\n"
            "Zalvaris.cfg:3: Warnung: Schl\x81ssel KOSTLOG doppelt (zuerst in Zeile 1); es gilt der Wert dieser Zeile\n"
            "Zalvaris.cfg:4: Warnung: MSGEXITLEVEL erwartet eine ganze Zahl, nicht \"\"; gelesen wird 0\n"
            "Zalvaris.cfg:5: Warnung: TB_2_TARIFDAUER_1 erwartet eine Zahl wie 0.12 oder 13,5, nicht \"1.2.3\"\n"
            "Zalvaris.cfg:6: Warnung: TB_2_WOCHENENDSTRUCT erwartet 24 Ziffern von 1 bis 5 (ein Tarifband je "
            "Stunde), nicht \"444443333333333333333446\" (24 Zeichen)\n");
}

TEST(ConfigCheck, NearestKeyIsNamedUpToTheBoundaryAndNotBeyond) {
  // Each pair differs by a single further wrong letter. XENIAXIMXFILX has 3 wrong letters and is
  // still matched, a fourth gives nothing. KOSTLXX has 2 of 7, and 2 * 3 = 6 is below 7; with 3
  // wrong, 9 is not. GRAFXX has 2 of 6, exactly a third, and shows that the limit itself is
  // already too far.
  struct Case {
    const char* key;
    const char* nearest;
  } cases[] = {
      // At most three letters apart...
      {"XENIAXIMXFILX", "XENIATIMEFILE"},
      {"XENIAXIMXFIXX", ""},
      // ...and less than a third of the key.
      {"KOSTLXX", "KOSTLOG"},
      {"KOSXLXX", ""},
      {"GRAFIX", "GRAFIK"},
      {"GRAFXX", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestConfigKey(c.key), c.nearest) << c.key;
}

TEST(ConfigCheck, WhatIsReadAsMeantGivesNoWarning) {
  EXPECT_EQ(WarningsOf("\xEF\xBB\xBFVERSION V0.08\r\n"
                       "VORWAHL_TB_2\t0221\t; Koeln\r\n"
                       "FEIERTAG\t05.04\r\nFEIERTAG 29.02\r\n"
                       "LANDESCODE +49\r\nLANDESCODE 0049\r\nLANDESCODE 49-\r\n"
                       "MSGVONADR 2:2410/100\r\nMSGANADR 1:105/42.7\r\nMSGEXITLEVEL 255\r\n"
                       "MSGATTRIB 4294967295\r\nTB_2_AUSLAND nein\r\nREPORTZEICHENSATZ cp437\r\n"
                       "VORWAHL_TB_3 31-\r\nTB_3_AUSLAND JA\r\n"),
            "Zalvaris.cfg:6: Warnung: Schl\x81ssel LANDESCODE doppelt (zuerst in Zeile 5); es gilt der Wert dieser Zeile\n"
            "Zalvaris.cfg:7: Warnung: Schl\x81ssel LANDESCODE doppelt (zuerst in Zeile 5); es gilt der Wert dieser Zeile\n");
}

TEST(ConfigCheck, EachValueNotReadAsMeantIsSaid) {
  // KOSTLOGreports shows the lookup by beginnings: KeyOfWord shortens the word until KOSTLOG
  // matches, and the value starts right behind it. TB_10_NAME has no key as its beginning and
  // stays unknown, whereas VORWAHL_TB_10 further down begins with VORWAHL_TB_1, so its value is
  // the leftover 0 and 0241 goes unread. SMALLLOG 256 is 0 in its lower 8 bits. The rows starting
  // with Fehler are the values no run can use.
  struct Case {
    const char* text;
    const char* warning;  // after "Zalvaris.cfg:1: "
  } cases[] = {
      {"MSGPFAD C:\\Msg Area ; Kosten", "Warnung: MSGPFAD nimmt nur ein Wort: gelesen wird \"C:\\Msg\", nicht \"Area\" "
                                        "(ein Kommentar beginnt mit ;)"},
      {"MSGVONNAME Otto Normal", "Warnung: MSGVONNAME nimmt nur ein Wort: gelesen wird \"Otto\", nicht \"Normal\" (ein "
                                 "Leerzeichen schreibt man hier _, ein Kommentar beginnt mit ;)"},
      {"KOSTLOGreports", "Warnung: KOSTLOGreports wird als KOSTLOG mit dem Wert \"reports\" gelesen; fehlt ein "
                         "Leerzeichen hinter KOSTLOG?"},
      {"TB_10_NAME Mond", "Warnung: unbekannter Schl\x81ssel TB_10_NAME; Tarifzonen gibt es nur von 0 bis 9"},
      {"  KOSTLOG reports", "Warnung: die Zeile beginnt mit einem Leerzeichen oder Tabulator und ist damit ein "
                            "Kommentar: KOSTLOG wird nicht gelesen"},
      {"LANDESCODE 049", "Warnung: LANDESCODE erwartet die eigene L\x84ndervorwahl wie 49, +49 oder 0049, nicht "
                         "\"049\"; so gilt jede Verbindung mit L\x84ndervorwahl als Auslandsverbindung"},
      {"FEIERTAG 31.04", "Warnung: FEIERTAG 31.04 ist kein Tag des Kalenders; so gilt er an keinem Tag"},
      {"FEIERTAG 00.01", "Warnung: FEIERTAG 00.01 ist kein Tag des Kalenders; so gilt er an keinem Tag"},
      {"FEIERTAG 5.4", "Warnung: FEIERTAG erwartet Tag und Monat als TT.MM wie 24.12, nicht \"5.4\"; so gilt er an "
                       "keinem Tag"},
      {"FEIERTAG 24.12.96", "Warnung: FEIERTAG erwartet Tag und Monat als TT.MM wie 24.12, nicht \"24.12.96\"; so gilt "
                            "er an keinem Tag"},
      {"SMALLLOG 256", "Warnung: SMALLLOG 256 wird als 0 gelesen (nur die unteren 8 Bit z\x84hlen), also aus statt an"},
      {"MSGEXITLEVEL 300", "Fehler: MSGEXITLEVEL 300 liegt nicht zwischen 0 und 255, den Exit-Codes eines Prozesses"},
      {"MSGEXITLEVEL -1", "Fehler: MSGEXITLEVEL -1 liegt nicht zwischen 0 und 255, den Exit-Codes eines Prozesses"},
      {"MSGATTRIB 4294967296", "Fehler: MSGATTRIB 4294967296 passt nicht in die 32 Bit der Attribute einer Nachricht"},
      {"MSGANADR 2:2410.100", "Warnung: MSGANADR \"2:2410.100\": keine vollst\x84ndige FidoNet-Adresse "
                              "Zone:Netz/Node[.Point] wie 2:2410/100; ein Lauf mit /MAIL bricht ab, ehe er etwas schreibt"},
      {"MSGVONADR 2410/100", "Warnung: MSGVONADR \"2410/100\": keine vollst\x84ndige FidoNet-Adresse "
                             "Zone:Netz/Node[.Point] wie 2:2410/100; eine kurze Node (NMR 35) wird damit falsch erg\x84nzt, "
                             "und ein Lauf mit /MAIL bricht ab, ehe er etwas schreibt"},
      {"TB_4_AUSLAND yes", "Warnung: TB_4_AUSLAND erwartet JA oder NEIN, nicht \"yes\"; gelesen wird NEIN (Inland)"},
      {"REPORTZEICHENSATZ UTF8", "Warnung: REPORTZEICHENSATZ erwartet UTF-8 oder CP437, nicht \"UTF8\"; gelesen wird "
                                 "CP437"},
      {"CSVEXPORT ja", "Warnung: CSVEXPORT erwartet 1 (an) oder 0 (aus), nicht \"ja\"; gelesen wird 0 (aus)"},
      {"LANDESWAEHRUNG Euro", "Warnung: LANDESWAEHRUNG \"Euro\" ist l\x84nger als 3 Zeichen; gelesen wird \"Eur\""},
  };
  // The whole output is compared, so a row also fails when its text brings a second warning.
  for (const Case& c : cases) EXPECT_EQ(WarningsOf(c.text), std::string("Zalvaris.cfg:1: ") + c.warning + "\n") << c.text;
  // A zone number beyond the table begins with the key of another zone, whose prefix it sets.
  EXPECT_EQ(WarningsOf("TB_1_NAME Nah\nVORWAHL_TB_10 0241\n"),
            "Zalvaris.cfg:2: Warnung: VORWAHL_TB_10 wird als VORWAHL_TB_1 mit dem Wert \"0\" gelesen; Tarifzonen gibt "
            "es nur von 0 bis 9\n"
            "Zalvaris.cfg:2: Warnung: die Vorwahl \"0\" hat weder die Form 0221 (Inland) noch 31- (Ausland): kein Anruf "
            "passt zu ihr\n");
}

TEST(ConfigCheck, PrefixesThatNoCallMatchesOrTwoZonesList) {
  // Zones 0 to 2 domestic, 3 foreign; zone 7 has prefixes but no TB_ line.
  EXPECT_EQ(WarningsOf("TB_0_NAME City\nTB_1_NAME Nah\nTB_2_NAME Fern\nTB_3_AUSLAND JA\n"
                       "VORWAHL_TB_0 0241\nVORWAHL_TB_1 221\nVORWAHL_TB_1 43-\nVORWAHL_TB_2 0241\n"
                       "VORWAHL_TB_1 0211\nVORWAHL_TB_1 0211\nVORWAHL_TB_3 31\nVORWAHL_TB_3 0221\n"
                       "VORWAHL_TB_3 +32\nVORWAHL_TB_7 0911\nVORWAHL_TB_7 0912\n"),
            "Zalvaris.cfg:6: Warnung: die Vorwahl 221 beginnt nicht mit 0 (gemeint ist wohl 0221): Anrufe mit der "
            "Vorwahl 0221 fallen nicht in diese Zone\n"
            "Zalvaris.cfg:7: Warnung: die L\x84ndervorwahl 43- steht in Tarifzone 1, die nach Ortsnetzkennzahlen "
            "durchsucht wird: kein Anruf passt zu ihr\n"
            "Zalvaris.cfg:8: Warnung: die Vorwahl 0241 steht schon in Zeile 5 (Tarifzone 0): es gilt die niedrigere "
            "Zone, 0\n"
            "Zalvaris.cfg:11: Warnung: die L\x84ndervorwahl 31 endet nicht mit - (gemeint ist wohl 31-): Anrufe mit der "
            "L\x84ndervorwahl 31 fallen nicht in diese Zone\n"
            "Zalvaris.cfg:12: Warnung: die Ortsnetzkennzahl 0221 steht in der Auslandszone 3, die nach "
            "L\x84ndervorwahlen durchsucht wird: kein Anruf passt zu ihr\n"
            "Zalvaris.cfg:13: Warnung: die Vorwahl \"+32\" hat weder die Form 0221 (Inland) noch 31- (Ausland): kein "
            "Anruf passt zu ihr\n"
            "Zalvaris.cfg:14: Warnung: Tarifzone 7 hat Vorwahlen, wird aber nie durchsucht (keine Zeile TB_7_... und "
            "keine h\x94here): ihre Vorwahlen z\x84hlen nicht\n");
}

TEST(ConfigCheck, ForeignZoneBelowTheHighestDomesticZone) {
  // The warning stands at the line that declares the zone foreign. The expected text is split
  // after \x94 and \x81 because a hex escape swallows every hex digit that follows, and the c of
  // chsten or the b of ber would be taken into it.
  EXPECT_EQ(WarningsOf("TB_1_AUSLAND JA\nTB_2_AUSLAND NEIN\n"),
            "Zalvaris.cfg:1: Warnung: Tarifzone 1 ist Ausland, liegt aber unter der h\x94" "chsten Inlandszone 2 und wird "
            "darum nach Ortsnetzkennzahlen durchsucht; Ausl" "andszonen geh\x94ren \x81" "ber die Inlandszonen\n");
}

TEST(ConfigCheck, FullListsTimeFilesTwiceAndLongLines) {
  std::string text = "XENIATIMEFILE a.tim\nXENIATIMEFILE a.tim\n";
  for (int i = 3; i <= 51; ++i) text += "XENIATIMEFILE t" + std::to_string(i) + "\n";
  for (int i = 1; i <= 50; ++i) text += "FEIERTAG 01.01\n";
  for (int i = 0; i <= 2500; ++i) text += "VORWAHL_TB_0 0" + std::to_string(1000 + i) + "\n";
  std::string got = WarningsOf(text);
  // Only these messages are searched for, so other warnings the long text brings do not matter
  // here.
  EXPECT_NE(got.find("Zalvaris.cfg:2: Warnung: XENIATIMEFILE \"a.tim\" steht schon in Zeile 1: ihre Verbindungen "
                     "werden doppelt gez\x84hlt\n"),
            std::string::npos) << got;
  EXPECT_NE(got.find("Zalvaris.cfg:51: Warnung: mehr als 50 Zeitdateien: XENIATIMEFILE \"t51\" wird nicht gelesen\n"),
            std::string::npos) << got;
  EXPECT_NE(got.find("Zalvaris.cfg:101: Warnung: mehr als 49 Feiertage: FEIERTAG \"01.01\" gilt nicht\n"),
            std::string::npos) << got;
  EXPECT_NE(got.find("Zalvaris.cfg:2602: Warnung: mehr als 2500 Vorwahlen in Tarifzone 0: \"03500\" z\x84hlt nicht\n"),
            std::string::npos) << got;

  // A value the cut at 199 characters runs through, and a key that a line's rest gives.
  std::string cutValue = "KOSTLOG " + std::string(195, 'a') + "\n";
  // The semicolon and 198 x fill exactly one piece of 199 characters, so VERSION begins the next
  // piece and is read as a key, although it looks like part of the comment.
  std::string restKey = ";" + std::string(198, 'x') + "VERSION V0.08\n";
  // The cut falls inside the comment and the rest is only c, which gives no key, so nothing is
  // read differently and no warning is due.
  std::string harmless = "KOSTLOG x ;" + std::string(250, 'c') + "\n";
  const std::string kLong =
      "Warnung: die Zeile ist l\x84nger als 199 Zeichen; gelesen wird sie in St\x81" "cken von 199 Zeichen, jedes wie "
      "eine eigene Zeile\n";
  // Of the 195 letters, 191 fit in the first piece behind the key and its blank, still more than
  // the 99 the field holds. Messages quote only the first 60 characters of a long value.
  EXPECT_EQ(WarningsOf(cutValue), "Zalvaris.cfg:1: " + kLong +
                                      "Zalvaris.cfg:1: Warnung: KOSTLOG \"" + std::string(60, 'a') +
                                      "...\" ist l\x84nger als 99 Zeichen; gelesen wird \"" + std::string(60, 'a') +
                                      "...\"\n");
  EXPECT_EQ(WarningsOf(restKey), "Zalvaris.cfg:1: " + kLong);
  EXPECT_EQ(WarningsOf(harmless), "");
}

TEST(ConfigCheck, KeysWhoseAbsenceChangesEveryFigureOnlyWithATariff) {
  auto missing = [](std::string_view text) {
    auto config = std::make_unique<Config>();
    std::string lines;
    for (const ConfigProblem& problem : ReadCheckedConfigText(*config, text, [] {}).problems)
      lines += ConfigFindings::Where(problem.line) + ": " + problem.what + "\n";
    return lines;
  };
  // Without a tariff line the missing keys are not mentioned; the single TB_0_NAME in the next
  // text is enough to bring all three warnings.
  EXPECT_EQ(missing("VERSION V0.08\n"), "");
  EXPECT_EQ(missing("TB_0_NAME City\n"),
            "Zalvaris.cfg: kein LANDESCODE: jede Verbindung mit L\x84ndervorwahl wird als Auslandsverbindung "
            "gerechnet (f\x81r Deutschland: LANDESCODE 49)\n"
            "Zalvaris.cfg: kein EINHEITENPREIS: jeder Betrag ist 0.00 (etwa EINHEITENPREIS 0.12)\n"
            "Zalvaris.cfg: keine XENIATIMEFILE: kein Bericht z\x84hlt eine Verbindung\n");
  EXPECT_EQ(missing("TB_0_NAME City\nLANDESCODE 49\nEINHEITENPREIS 0.12\nXENIATIMEFILE a.tim\n"), "");
}
