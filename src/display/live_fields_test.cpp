#include "display/live_fields.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Text(const LiveText& live) { return std::string(live.view()); }

TEST(LiveFields, CallCostShowsAmountCurrencyAndUnits) {
  EXPECT_EQ(Text(CallCostText(33, 0.12f, "DM")), " 3.96 DM =  33 Einh.");
  EXPECT_EQ(Text(CallCostText(0, 0.0f, "DM")), " 0.00 DM =   0 Einh.");
  EXPECT_EQ(Text(CallCostText(3, 0.115f, "DM")), " 0.35 DM =   3 Einh.");  // 0.345000006... rounds up
  EXPECT_EQ(Text(CallCostText(1234, 0.12f, "EUR")), "148.08 EUR = 1234 Einh.");
}

TEST(LiveFields, TotalCostRightAlignsTheCurrencyIn3Columns) {
  EXPECT_EQ(Text(TotalCostText(33, 0.12f, "DM")), "   3.96 DM");
  EXPECT_EQ(Text(TotalCostText(33, 0.12f, "EUR")), "   3.96EUR");
  EXPECT_EQ(Text(TotalCostText(0, 0.0f, "")), "   0.00   ");
  EXPECT_EQ(Text(TotalCostText(100000000, 0.12f, "DM")), "11999999.73 DM");
}

TEST(LiveFields, StatusWipesTheRestOfFailed) {
  EXPECT_EQ(CallStatusText(1), "FAILED");
  EXPECT_EQ(CallStatusText(0), "OK    ");
}

TEST(LiveFields, AddressIsRightAlignedAndCutTo19) {
  EXPECT_EQ(Text(AddressText("2:24/5")), "             2:24/5");
  EXPECT_EQ(Text(AddressText("2:2410/35.7@fidonet.x")), "2:2410/35.7@fidonet");
  EXPECT_EQ(Text(AddressText("")), std::string(19, ' '));
}

TEST(LiveFields, CountsAndTimes) {
  EXPECT_EQ(Text(CountText(12, 5)), "   12");
  EXPECT_EQ(Text(CountText(1234567, 7)), "1234567");
  EXPECT_EQ(Text(CountText(-5, 7)), "     -5");
  EXPECT_EQ(Text(TotalSecondsText(754)), "    754 s");
  EXPECT_EQ(Text(CallSecondsText(45)), "   45 sek.");
  EXPECT_EQ(Text(CallSecondsText(123456)), "123456 sek.");
}

}  // namespace
