/*
 * Pins down the two forms in which a fatal error reaches the user: the screen message with its
 * cursor row and exit code, and the single plain line. Screen entries are built from a number, or
 * from a zone and key or a ready sentence where a number alone could not carry the details;
 * FatalPlainLine works from a Fatal value instead. The expected texts are spelled out byte for
 * byte, with umlauts as single high bytes, so a change in wording or spacing shows up here.
 */
#include "run/fatal_error.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace {
// The closing line of the messages that abort; in the table below, the watchdog rows 150 and 151
// and the unknown numbers go without it.
constexpr char kAbort[] = "                     Programm wird abgebrochen\n";
}

// The exit code repeats the error number with three exceptions: 150 and 151 end with 0, 253 ends
// with 200, and a number without a text of its own, such as 5 or -1, ends with 255.
TEST(FatalError, TableOfCodes) {
  struct Case {
    int code;
    int row;
    int exitCode;
    std::string message;
  };
  // Some literals are split after a hex escape because the escape takes in every hex digit that
  // follows: "\x94ffnen" would read the two f as part of the number, while "\x94tig" needs no
  // split, t being no hex digit.
  const Case cases[] = {
      {1, 0, 1, std::string(" \xFE Fataler Fehler : Kann Zalvaris.cfg nicht \x94" "ffnen\n") + kAbort},
      {2, 17, 2, std::string(" \xFE Fataler Fehler : Kann den Bericht nicht schreiben\n") + kAbort},
      {100, 0, 100, std::string(" \xFE Fataler Fehler : Falsche Angabe im Datum gefunden !!\n") + kAbort},
      {101, 0, 101,
       std::string(" \xFE Fataler Fehler : Die Nodeangabe die berechnet werden soll ist in einer\n"
                   "                     falschen Syntax oder zu kurz eingegeben worden\n") + kAbort},
      {102, 0, 102,
       std::string(" \xFE Fataler Fehler : Es wurden nur Komandoschalter angegeben. Zur korekten\n"
                   "                     Funktion ist aber auch ein Parameter n\x94tig...\n") + kAbort},
      {110, 19, 110,
       std::string(" \xFE Fataler Fehler : Die angegebene MsgArea kann nicht ge\x94" "ffnet werden\n") + kAbort},
      {111, 19, 111, std::string(" \xFE Fataler Fehler : Es kann keine Msg in dieser Area erstellt werden\n") + kAbort},
      {112, 0, 112,
       std::string(" \xFE Fataler Fehler : Der \x9A" "bergabeparameter /Mail muss mit einem weiteren\n"
                   "                     Parameter verkn\x81pft werden...\n") + kAbort},
      {150, 0, 0, " \xFE Watchdog : Das \x81" "bergebene Datum ist noch nicht erreicht\n"},
      {151, 0, 0, " \xFE Watchdog : Der \x81" "bergebene Tag ist noch nicht erreicht\n"},
      {253, 0, 200,
       std::string(" \xFE Fataler Fehler : Kann den Speicherblock f\x81r die Nodelist nicht allokieren\n") + kAbort},
      {5, 17, 255, " \xFE Unbekannter Fehler aufgetreten ??\n"},
      {3, 17, 255, " \xFE Unbekannter Fehler aufgetreten ??\n"},
      {-1, 17, 255, " \xFE Unbekannter Fehler aufgetreten ??\n"},
  };
  // The number streamed after each check names the failing row.
  for (const Case& c : cases) {
    FatalEntry entry = FatalEntryOf(c.code, "V0.08");
    EXPECT_EQ(entry.cursorRow, c.row) << c.code;
    EXPECT_EQ(entry.exitCode, c.exitCode) << c.code;
    EXPECT_EQ(entry.message, c.message) << c.code;
  }
}

// The text holds both versions: the required one comes from the program, the one read is the
// second argument and is shown as given, here "keine".
TEST(FatalError, VersionMessageShowsBothVersions) {
  FatalEntry entry = FatalEntryOf(89, "keine");
  EXPECT_EQ(entry.exitCode, 89);
  EXPECT_EQ(entry.cursorRow, 0);
  EXPECT_EQ(entry.message,
            "\n \xFE Fataler Fehler : Die Version des Config Files stimmt nicht mit der ben\x94tig-\n"
            "                     ten \x81" "berein. \n"
            "   \xFA Abhilfe      : Vergewissern Sie sich, das der Versions Paramater im\n"
            "                     Zalvaris.cfg File den richtigen Wert hat, oder verwenden\n"
            "                     sie die ben\x94tigte Configurationsdatei f\x81r Zalvaris.\n"
            "\n"
            "  -\xFE-   Ben\x94tigte Versionsnummer -> V0.08\n"
            "  -\xFE- Eingelesene Versionsnummer -> keine\n");
}

// Number 3 needs the zone and the key to make its text. Passed to FatalEntryOf as a bare number it
// counts as unknown and ends with 255, as the table shows; built here it ends with 3.
TEST(FatalError, IncompleteZoneNamesZoneAndKey) {
  FatalEntry entry = IncompleteZoneEntry(2, "TB_2_TARIFDAUER_3");
  EXPECT_EQ(entry.exitCode, 3);
  EXPECT_EQ(entry.cursorRow, 0);
  EXPECT_EQ(entry.message, std::string(" \xFE Fataler Fehler : Die Tarifzone 2 im Zalvaris.cfg ist unvollst\x84ndig "
                                       "(TB_2_TARIFDAUER_3)\n") + kAbort);
}

TEST(FatalError, UnusableValueSaysWhereAndWhyAndEndsAsAnIncompleteZone) {
  FatalEntry entry = ConfigValueEntry("Zalvaris.cfg:126: MSGEXITLEVEL 300 liegt nicht zwischen 0 und 255");
  EXPECT_EQ(entry.exitCode, 3);
  EXPECT_EQ(entry.cursorRow, 0);
  EXPECT_EQ(entry.message,
            std::string(" \xFE Fataler Fehler : Zalvaris.cfg:126: MSGEXITLEVEL 300 liegt nicht zwischen 0 und 255\n") +
                kAbort);
  // The same sentence as a plain line: the number moves to the front and the abort line is
  // dropped.
  EXPECT_EQ(FatalPlainLine(ConfigValueFatal("Zalvaris.cfg:126: MSGEXITLEVEL 300 liegt nicht zwischen 0 und 255"), ""),
            "zalvaris: Fehler 3: Zalvaris.cfg:126: MSGEXITLEVEL 300 liegt nicht zwischen 0 und 255\n");
}

// 149 and 150 fix the lower edge of the quiet range; 250 is still inside it and 253, the failed
// allocation, is outside.
TEST(FatalError, QuietRange) {
  EXPECT_FALSE(IsQuietCode(149));
  EXPECT_TRUE(IsQuietCode(150));
  EXPECT_TRUE(IsQuietCode(151));
  EXPECT_TRUE(IsQuietCode(250));
  EXPECT_FALSE(IsQuietCode(253));
  EXPECT_FALSE(IsQuietCode(3));
}

// The path carries an ESC and a BEL byte, which a terminal would obey as a command to set its
// title. Each must come out as one question mark, with the printable characters between them
// unchanged.
TEST(FatalError, TimeFileMessageShowsThePathAsText) {
  std::string bytes;
  {
    // The block ends the console's life before the bytes are compared, so that output it writes on
    // destruction counts too.
    Console console(&bytes, false);
    WriteTimeFileFailure(console, "xenia/\x1b]0;PWNED\x07.tim", kCannotOpen);
  }
  EXPECT_EQ(bytes, " \xFE Fataler Fehler : Kann xenia/?]0;PWNED?.tim \n                     nicht \x94" "ffnen\n"
                   "                    Programm wird abgebrochen\n");
}

// The parts come in a fixed order: number, text, path, system reason. A part that does not apply
// is left out with its separator: error 0 gives no reason, and number 150 prints the watchdog text
// without a number. Texts that span several screen lines are joined into one, so "ben\x94tig-" and
// "ten" of number 89 become one word.
TEST(FatalError, PlainLineNamesNumberTextFileAndReason) {
  struct Case {
    Fatal fatal;
    std::string line;
  };
  // An unknown area type quotes the configured type, so the detail has to be set for the line to
  // name JAM.
  Fatal area = PathFatal(110, "msgbase/kosten", 0, AreaFailure::UnknownType);
  area.detail = "JAM";
  const Case cases[] = {
      {PathFatal(2, "reports/Maerz.096", EACCES),
       "zalvaris: Fehler 2: Kann den Bericht nicht schreiben: reports/Maerz.096: Permission denied\n"},
      {NumberedFatal(101),
       "zalvaris: Fehler 101: Die Nodeangabe die berechnet werden soll ist in einer falschen Syntax oder zu kurz "
       "eingegeben worden\n"},
      {PathFatal(110, "area/echo.sqd", ENOENT, AreaFailure::Missing),
       "zalvaris: Fehler 110: Die angegebene MsgArea kann nicht ge\x94" "ffnet werden (nicht vorhanden): "
       "area/echo.sqd: No such file or directory\n"},
      {area, "zalvaris: Fehler 110: Die angegebene MsgArea kann nicht ge\x94" "ffnet werden (MSGTYPE JAM ist weder "
             "SQUISH noch SDM): msgbase/kosten\n"},
      {PathFatal(110, "area/echo", 0, AreaFailure::NotSquish),
       "zalvaris: Fehler 110: Die angegebene MsgArea kann nicht ge\x94" "ffnet werden (keine oder eine besch\x84" "digte "
       "Squish-Area): area/echo\n"},
      {TimeFileFatal(FatalCause::TimeFileOpen, "xenia/\x1b[2Jline1.tim", ENOENT),
       "zalvaris: Fehler 255: Kann die Zeitdatei nicht \x94" "ffnen: xenia/?[2Jline1.tim: No such file or directory\n"},
      {IncompleteZoneFatal(2, "TB_2_TARIFDAUER_3"),
       "zalvaris: Fehler 3: Die Tarifzone 2 im Zalvaris.cfg ist unvollst\x84ndig (TB_2_TARIFDAUER_3)\n"},
      {NumberedFatal(89),
       "zalvaris: Fehler 89: Die Version des Config Files stimmt nicht mit der ben\x94tigten \x81" "berein (ben\x94tigt "
       "V0.08, eingelesen V0.07)\n"},
      {UsageFatal("/TAG=Samstach: kein Wochentag"), "zalvaris: Fehler 255: /TAG=Samstach: kein Wochentag\n"},
      {NumberedFatal(150), "zalvaris: Watchdog : Das \x81" "bergebene Datum ist noch nicht erreicht\n"},
  };
  // V0.07 appears in the line for number 89 alone; the other rows show that it does not leak into
  // their texts.
  for (const Case& c : cases) EXPECT_EQ(FatalPlainLine(c.fatal, "V0.07"), c.line);
}
