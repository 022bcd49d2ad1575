#include "config/config_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// The warnings CheckConfigText gives for text, one line each.
std::string WarningsOf(std::string_view text) {
  int fds[2];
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

TEST(ConfigCheck, NearestKeyOnlyForASlipOfTheFinger) {
  EXPECT_EQ(NearestConfigKey("XENIATIMFILE"), "XENIATIMEFILE");
  EXPECT_EQ(NearestConfigKey("KOSTLOK"), "KOSTLOG");
  EXPECT_EQ(NearestConfigKey("TB_2_TARIFDAUR_3"), "TB_2_TARIFDAUER_3");
  EXPECT_EQ(NearestConfigKey("EINHEITSPREIS"), "EINHEITENPREIS");
  EXPECT_EQ(NearestConfigKey("FOO"), "");
  EXPECT_EQ(NearestConfigKey("COLOR"), "");
}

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
