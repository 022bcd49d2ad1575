#include "config/tariff_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/config_reader.h"

namespace {

std::unique_ptr<Config> ReadTariff(std::string_view text) {
  auto config = std::make_unique<Config>();
  ReadConfigText(*config, text, [] {});
  FinishTariffTables(*config);
  return config;
}

const std::string kAllDay1 = std::string(24, '1');

// A zone that passes the check: band 1 all day at 60 seconds.
std::string CompleteZone(int zone, bool foreign = false) {
  std::string n = std::to_string(zone);
  return "TB_" + n + "_NAME Zone_" + n + "\n" +                   //
         "TB_" + n + "_TARIFDAUER_1 60\n" +                       //
         "TB_" + n + "_WOCHENSTRUCT " + kAllDay1 + "\n" +         //
         "TB_" + n + "_WOCHENENDSTRUCT " + kAllDay1 + "\n" +      //
         "TB_" + n + "_AUSLAND " + (foreign ? "JA" : "NEIN") + "\n";
}

TEST(TariffTables, ReadsTheZoneKeys) {
  auto config = ReadTariff(
      "TB_2_NAME Region_50\n"
      "tb_2_tarifdauer_3 22.5\n"
      "TB_2_WOCHENSTRUCT 555552222211111333334444 ;comment\n"
      "TB_2_WOCHENENDSTRUCT 333333333333333333333333\n"
      "TB_3_AUSLAND ja\n"
      "VORWAHL_TB_2 0711\n"
      "vorwahl_tb_2 07031\n");
  const TariffZone& zone = config->zones[2];
  EXPECT_EQ(zone.name, "Region_50");  // underscores stay
  EXPECT_FLOAT_EQ(zone.unitSeconds[2], 22.5f);
  EXPECT_EQ(zone.weekdayBands, "555552222211111333334444");
  EXPECT_EQ(zone.weekendBands, std::string(24, '3'));
  EXPECT_EQ(zone.foreign, 0);
  ASSERT_EQ(zone.prefixCount, 2);
  EXPECT_EQ(zone.prefixes[0], "0711");
  EXPECT_EQ(zone.prefixes[1], "07031");
  EXPECT_EQ(config->zones[3].foreign, 1);  // "ja" upper-cased is JA
}

TEST(TariffTables, HighestZonesOfEachKind) {
  struct Case {
    const char* text;
    int domestic;
    int foreign;
  } cases[] = {
      {"TB_0_AUSLAND NEIN\nTB_1_NAME a\nTB_2_NAME b\nTB_3_NAME c\nTB_4_AUSLAND NEIN\n"
       "TB_5_AUSLAND JA\nTB_6_AUSLAND JA\n",
       4, 6},
      {"TB_0_NAME a\nTB_1_NAME b\nTB_2_NAME c\n", 2, 0},  // only domestic zones
      {"", 0, 0},
      {"TB_07_NAME x\n", 7, 0},               // counts as zone 7 though it matches no key
      {"TB_1_AUSLAND JA\nTB_12_NAME x\n", 0, 1},  // no zone 12: the highest stays within 9
      {"TB_3_AUSLAND JA\n", 2, 3},  // zones 1 and 2 without AUSLAND line count as domestic
      {"TB_-1_NAME x\nVORWAHL_TB_5 0711\n", 0, 0},  // prefixes do not raise the highest zone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto config = ReadTariff(c.text);
    EXPECT_EQ(config->highestDomesticZone, c.domestic);
    EXPECT_EQ(config->highestForeignZone, c.foreign);
  }
}

TEST(TariffTables, LeadingZeroMatchesNoKeyword) {
  auto config = ReadTariff("TB_07_NAME Fern\nTB_7_TARIFDAUER_1 12\n");
  EXPECT_EQ(config->zones[7].name, "");
  EXPECT_FLOAT_EQ(config->zones[7].unitSeconds[0], 12.0f);
}

TEST(TariffTables, PrefixTableStopsAt2500) {
  std::string text;
  for (int i = 0; i < 2501; ++i) text += "VORWAHL_TB_1 0" + std::to_string(1000 + i) + "\n";
  auto config = ReadTariff(text);
  EXPECT_EQ(config->zones[1].prefixCount, 2500);
  EXPECT_EQ(config->zones[1].prefixes[2499], "03499");
}

TEST(TariffTables, HolidaysMatchDayAndMonthInEveryYear) {
  auto config = ReadTariff("FEIERTAG 24.12\nFEIERTAG 01.01\nFEIERTAG 1.5\nFEIERTAG 03.10.96\n");
  struct Case {
    const char* date;
    bool holiday;
  } cases[] = {
      {"24.12.96", true}, {"24.12.05", true}, {"01.01.00", true}, {"25.12.96", false},
      {"12.24.96", false}, {"01.05.96", false},  // "1.5" is not written dd.mm
      {"03.10.96", false},                       // "03.10." is six characters, not five
      {"24.12", true},    {"24.1", false},       {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(IsHoliday(*config, c.date), c.holiday);
  }
}

TEST(TariffTables, OddlyWrittenHolidayMatchesOnlyTheSameText) {
  auto config = ReadTariff("FEIERTAG -1.05\n");
  EXPECT_TRUE(IsHoliday(*config, "-1.05.96"));
  EXPECT_FALSE(IsHoliday(*config, "01.05.96"));
}

TEST(TariffTables, BandOfReadsTheDigitOfTheHour) {
  auto config = ReadTariff(
      "TB_1_WOCHENSTRUCT 222222221111111111222222\n"
      "TB_1_WOCHENENDSTRUCT 555555555555555555555554\n");
  const TariffZone& zone = config->zones[1];
  EXPECT_EQ(BandOf(zone, 0, false), 2);
  EXPECT_EQ(BandOf(zone, 8, false), 1);
  EXPECT_EQ(BandOf(zone, 17, false), 1);
  EXPECT_EQ(BandOf(zone, 18, false), 2);
  EXPECT_EQ(BandOf(zone, 0, true), 5);
  EXPECT_EQ(BandOf(zone, 23, true), 4);
  auto whole_day = ReadTariff("TB_3_WOCHENSTRUCT " + kAllDay1 + "\n");
  for (int hour = 0; hour < 24; ++hour) EXPECT_EQ(BandOf(whole_day->zones[3], hour, false), 1);
  EXPECT_EQ(whole_day->zones[3].prefixCount, 0);
  // Outside a checked plan the answer stays a band, never a read out of bounds.
  EXPECT_EQ(BandOf(config->zones[0], 5, false), 1);
  EXPECT_EQ(BandOf(zone, 24, false), 1);
}

TEST(TariffValidation, CompleteTariffPasses) {
  auto config = ReadTariff(CompleteZone(0) + CompleteZone(1) + CompleteZone(2, true) +
                           "VORWAHL_TB_1 0711\nVORWAHL_TB_2 43-\n");
  EXPECT_FALSE(FirstIncompleteZone(*config).has_value());
}

TEST(TariffValidation, NamesTheFirstMissingOrWrongKey) {
  std::string two_bands = "TB_2_WOCHENSTRUCT 111111111111222222222222\n";
  struct Case {
    std::string text;
    int zone;
    const char* key;
  } cases[] = {
      {"TB_0_NAME Ort\n", 0, "TB_0_WOCHENSTRUCT"},  // zone 0 is the domestic fallback
      {"VORWAHL_TB_0 0241\n", 0, "TB_0_WOCHENSTRUCT"},
      {CompleteZone(0) + "TB_0_WOCHENSTRUCT 11111111111111111111111\n", 0, "TB_0_WOCHENSTRUCT"},
      {CompleteZone(0) + "TB_0_WOCHENSTRUCT 111111111111111111111116\n", 0, "TB_0_WOCHENSTRUCT"},
      {CompleteZone(0) + "TB_0_WOCHENENDSTRUCT 11111111111111111111111x\n", 0,
       "TB_0_WOCHENENDSTRUCT"},
      {CompleteZone(0) + CompleteZone(2) + two_bands, 2, "TB_2_TARIFDAUER_2"},
      {CompleteZone(0) + CompleteZone(2) + two_bands + "TB_2_TARIFDAUER_2 0\n", 2,
       "TB_2_TARIFDAUER_2"},
      {CompleteZone(0) + CompleteZone(2) + two_bands + "TB_2_TARIFDAUER_2 -5\n", 2,
       "TB_2_TARIFDAUER_2"},
      {CompleteZone(0) + CompleteZone(2) + two_bands + "TB_2_TARIFDAUER_2 nan\n", 2,
       "TB_2_TARIFDAUER_2"},
      {CompleteZone(0) + "TB_0_WOCHENENDSTRUCT 111111111111111111111113\n", 0,
       "TB_0_TARIFDAUER_3"},
      // Zone 1 has a prefix inside the searched range (0 to the foreign zone 3).
      {CompleteZone(0) + CompleteZone(3, true) + "VORWAHL_TB_1 0711\n", 1, "TB_1_WOCHENSTRUCT"},
      // The highest foreign zone is the fallback of unknown country codes.
      {CompleteZone(0) + "TB_1_AUSLAND JA\n", 1, "TB_1_WOCHENSTRUCT"},
      // Zones without lines below the highest zone number are domestic; the highest is checked.
      {CompleteZone(0) + "TB_4_AUSLAND JA\n", 3, "TB_3_WOCHENSTRUCT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto problem = FirstIncompleteZone(*ReadTariff(c.text));
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->zone, c.zone);
    EXPECT_EQ(problem->key, c.key);
  }
}

TEST(TariffValidation, ZonesTheCostingCannotChooseAreNotChecked) {
  struct Case {
    std::string text;
  } cases[] = {
      // Zone 1 has no prefix and is below the highest domestic zone 2.
      {CompleteZone(0) + "TB_1_NAME leer\n" + CompleteZone(2)},
      // Zone 7's prefixes lie above every zone the search reaches.
      {CompleteZone(0) + "VORWAHL_TB_7 0711\n"},
      // A foreign zone below the highest domestic zone is never searched.
      {CompleteZone(0) + "TB_1_AUSLAND JA\n" + CompleteZone(2)},
      // Without any tariff line nothing is checked (only comments, or only other keys).
      {";TB_0_NAME Ort\nVERSION V0.08\nTB_12_NAME x\n"},
      // A band the plans do not use needs no unit length.
      {CompleteZone(0) + "TB_0_TARIFDAUER_4 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(FirstIncompleteZone(*ReadTariff(c.text)).has_value());
  }
}

}  // namespace
