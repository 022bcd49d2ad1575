#include "display/live_fields.h"

#include <string>

#include <gtest/gtest.h>

#include "display/number_text.h"

namespace {

// The text that a writer puts into its room.
template <typename Writer>
std::string Text(Writer write) {
  char room[kLiveFieldRoom];
  return std::string(room, write(room));
}

TEST(LiveFields, CallCostShowsAmountCurrencyAndUnits) {
  auto cost = [](int32_t units, float price, const char* currency) {
    return Text([&](char* out) { return PutCallCost(out, units, price, currency); });
  };
  EXPECT_EQ(cost(33, 0.12f, "DM"), " 3.96 DM =  33 Einh.");
  EXPECT_EQ(cost(0, 0.0f, "DM"), " 0.00 DM =   0 Einh.");
  EXPECT_EQ(cost(3, 0.115f, "DM"), " 0.35 DM =   3 Einh.");  // 0.345000006... rounds up
  EXPECT_EQ(cost(1234, 0.12f, "EUR"), "148.08 EUR = 1234 Einh.");
}

TEST(LiveFields, TotalCostRightAlignsTheCurrencyIn3Columns) {
  auto cost = [](int32_t units, float price, const char* currency) {
    NumberTextCache cache;
    return Text([&](char* out) { return PutTotalCost(cache, out, units, price, currency); });
  };
  EXPECT_EQ(cost(33, 0.12f, "DM"), "   3.96 DM");
  EXPECT_EQ(cost(33, 0.12f, "EUR"), "   3.96EUR");
  EXPECT_EQ(cost(0, 0.0f, ""), "   0.00   ");
  EXPECT_EQ(cost(100000000, 0.12f, "DM"), "11999999.73 DM");  // the float 0.12 is a little less
}

TEST(LiveFields, StatusWipesTheRestOfFailed) {
  EXPECT_EQ(Text([](char* out) { return PutCallStatus(out, 1); }), "FAILED");
  EXPECT_EQ(Text([](char* out) { return PutCallStatus(out, 0); }), "OK    ");
}

TEST(LiveFields, AddressIsRightAlignedAndCutTo19) {
  auto address = [](const char* node) { return Text([&](char* out) { return PutAddress(out, node); }); };
  EXPECT_EQ(address("2:24/5"), "             2:24/5");
  EXPECT_EQ(address("2:2410/35.7@fidonet.x"), "2:2410/35.7@fidonet");
  EXPECT_EQ(address(""), std::string(19, ' '));
}

TEST(LiveFields, CountsAndTimes) {
  EXPECT_EQ(Text([](char* out) { return PutInt(out, 12, 5); }), "   12");
  EXPECT_EQ(Text([](char* out) { return PutInt(out, 1234567, 7); }), "1234567");
  EXPECT_EQ(Text([](char* out) { return PutInt(out, -5, 7); }), "     -5");
  NumberTextCache seconds;
  EXPECT_EQ(Text([&](char* out) { return PutTotalSeconds(seconds, out, 754); }), "    754 s");
  EXPECT_EQ(Text([](char* out) { return PutCallSeconds(out, 45); }), "   45 sek.");
  EXPECT_EQ(Text([](char* out) { return PutCallSeconds(out, 123456); }), "123456 sek.");
}

}  // namespace
