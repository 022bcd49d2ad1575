// The configuration file seen from outside: the progress dots, a read-only file, a file that is
// no file, and the tariffs that are refused when they are read.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Zone 0 complete; zone 2 (the highest domestic zone) gets its band plans from the test.
std::string TariffWithZone2(const std::string& zone2_lines) {
  return "VERSION V0.08\r\n"
         "KOSTLOG rep\r\n"
         "TB_0_NAME City\r\n"
         "TB_0_TARIFDAUER_1 90\r\n"
         "TB_0_WOCHENSTRUCT 111111111111111111111111\r\n"
         "TB_0_WOCHENENDSTRUCT 111111111111111111111111\r\n"
         "VORWAHL_TB_0 0241\r\n"
         "TB_2_NAME Fern\r\n"
         "TB_2_TARIFDAUER_1 12\r\n"
         "TB_2_TARIFDAUER_2 21.5\r\n" +
         zone2_lines;
}

const char kZone2Complete[] =
    "TB_2_WOCHENSTRUCT 222222222111111111222222\r\n"
    "TB_2_WOCHENENDSTRUCT 222222222222222222222222\r\n";

}  // namespace

TEST(ConfigFile, IncompleteZonesAreRefusedWhenRead) {
  struct Case {
    std::string config;
    const char* expected;
  } cases[] = {
      // The weekday plan names band 3, which has no unit length.
      {TariffWithZone2("TB_2_WOCHENSTRUCT 222222222111111113333333\r\n"
                       "TB_2_WOCHENENDSTRUCT 222222222222222222222222\r\n"),
       "config_zone_2_tarifdauer_3.out"},
      // A weekday plan of 17 hours.
      {TariffWithZone2("TB_2_WOCHENSTRUCT 22222222211111111\r\n"
                       "TB_2_WOCHENENDSTRUCT 222222222222222222222222\r\n"),
       "config_zone_2_wochenstruct.out"},
      // The foreign fallback zone 4 has no weekend plan (zone 3, domestic by default, is
      // complete).
      {TariffWithZone2(kZone2Complete) +
           "TB_3_TARIFDAUER_1 60\r\nTB_3_WOCHENSTRUCT 111111111111111111111111\r\n"
           "TB_3_WOCHENENDSTRUCT 111111111111111111111111\r\n"
           "TB_4_AUSLAND JA\r\nTB_4_TARIFDAUER_1 5\r\n"
           "TB_4_WOCHENSTRUCT 111111111111111111111111\r\n",
       "config_zone_4_wochenendstruct.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScratchDir dir;
    dir.Write("Zalvaris.cfg", c.config);
    RunResult r = dir.Run({"TAGESREPORT"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, ReadExpected(c.expected));
    EXPECT_FALSE(dir.Exists("rep"));
  }
}

TEST(ConfigFile, WrongVersionIsReportedBeforeAnIncompleteZone) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", "VERSION V0.07\r\nTB_0_NAME City\r\n");
  EXPECT_EQ(dir.Run({"TAGESREPORT"}).exitCode, 89);
}

TEST(ConfigFile, CompleteZoneIsAccepted) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", TariffWithZone2(kZone2Complete));
  dir.MakeDir("rep");
  RunResult r = dir.Run({"TAGESREPORT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(dir.Exists("rep/Tag_1803.096"));
}

TEST(ConfigFile, ReadOnlyFileIsAccepted) {
  ScratchDir dir;
  dir.Write("Zalvaris.cfg", TariffWithZone2(kZone2Complete));
  dir.MakeDir("rep");
  ASSERT_EQ(chmod((dir.path() + "/Zalvaris.cfg").c_str(), 0444), 0);
  RunResult r = dir.Run({"TAGESREPORT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.substr(0, 15), "Lese Configfile");
  EXPECT_TRUE(dir.Exists("rep/Tag_1803.096"));
}

TEST(ConfigFile, FileOf520LinesPrintsTenDots) {
  ScratchDir dir;
  std::string config;
  for (int i = 0; i < 520; ++i) config += "; Kommentar\r\n";
  dir.Write("Zalvaris.cfg", config);
  RunResult r = dir.Run({"TAGESREPORT"});
  EXPECT_EQ(r.exitCode, 89);  // only comments: the version stays "keine"
  EXPECT_EQ(r.out, ReadExpected("config_520_lines_dots.out"));
}

TEST(ConfigFile, DirectoryInsteadOfAFileCannotBeRead) {
  ScratchDir dir;
  dir.MakeDir("Zalvaris.cfg");
  RunResult r = dir.Run({"TAGESREPORT"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, ReadExpected("run_fatal_1.out"));
}
