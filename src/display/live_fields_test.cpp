/*
 * Compares the live fields' texts with literal strings, blanks included, since those blanks are
 * what overwrites an older text on the screen. The cases cover short values, values wider than
 * their columns, and the cuts made to currencies, node names and the buffer.
 */
#include "display/live_fields.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Built from the view's size, so zero bytes and trailing blanks take part in the comparison.
std::string Text(const FieldText& field) { return std::string(field.view()); }

TEST(LiveFields, CallCostShowsAmountCurrencyAndUnits) {
  EXPECT_EQ(Text(CallCostText(33, 0.12f, "DM")), " 3.96 DM =  33 Einh.");
  EXPECT_EQ(Text(CallCostText(0, 0.0f, "DM")), " 0.00 DM =   0 Einh.");
  EXPECT_EQ(Text(CallCostText(3, 0.115f, "DM")), " 0.35 DM =   3 Einh.");  // 0.345000006... rounds up
  // 148.08 has six characters and 1234 four, so both outgrow their columns and shift what follows
  // instead of being cut.
  EXPECT_EQ(Text(CallCostText(1234, 0.12f, "EUR")), "148.08 EUR = 1234 Einh.");
  EXPECT_EQ(Text(CallCostText(1, 0.12f, "EURO")), " 0.12 EUR =   1 Einh.");  // cut to its 3 columns
}

TEST(LiveFields, TotalCostRightAlignsTheCurrencyIn3Columns) {
  EXPECT_EQ(Text(TotalCostText(33, 0.12f, "DM")), "   3.96 DM");
  EXPECT_EQ(Text(TotalCostText(33, 0.12f, "EUR")), "   3.96EUR");
  // With no currency its three columns stay blank, so the text keeps its ten characters.
  EXPECT_EQ(Text(TotalCostText(0, 0.0f, "")), "   0.00   ");
  EXPECT_EQ(Text(TotalCostText(100000000, 0.12f, "DM")), "11999999.73 DM");  // the float 0.12 is a little less
  EXPECT_EQ(Text(TotalCostText(5000000000, 0.12f, "DM")), "599999986.59 DM");  // beyond 32 bits
  // The largest amount a float price gives still fits the buffer, cut where it must be.
  EXPECT_EQ(TotalCostText(INT64_MAX, 3.4e38f, "DM").size, sizeof FieldText::bytes - 1);
}

TEST(LiveFields, StatusWipesTheRestOfFailed) {
  EXPECT_EQ(Text(CallStatusText(true)), "FAILED");
  EXPECT_EQ(Text(CallStatusText(false)), "OK    ");
}

TEST(LiveFields, TextsFromTimeFilesArePaddedByteForByte) {
  EXPECT_EQ(Text(AddressText("2:24/5")), "             2:24/5");
  // The name has 21 characters; the first 19 stay and the final ".x" goes.
  EXPECT_EQ(Text(AddressText("2:2410/35.7@fidonet.x")), "2:2410/35.7@fidonet");
  EXPECT_EQ(Text(AddressText("")), std::string(19, ' '));
  // The explicit length 7 carries the view past the zero byte, where a plain literal would end; 12
  // blanks fill the 19 columns.
  EXPECT_EQ(Text(AddressText(std::string_view("2:24\0/5", 7))), std::string(12, ' ') + std::string("2:24\0/5", 7));
  EXPECT_EQ(Text(AreaCodeText("030", 14)), "030           ");
  EXPECT_EQ(Text(AreaCodeText("0123456789abcd", 14)), "0123456789abcd");
}

TEST(LiveFields, CountsAndTimes) {
  EXPECT_EQ(Text(CountText(12, 5)), "   12");
  EXPECT_EQ(Text(CountText(1234567, 7)), "1234567");
  EXPECT_EQ(Text(CountText(-5, 7)), "     -5");
  // Eleven digits in seven columns: nothing is dropped.
  EXPECT_EQ(Text(CountText(12345678901, 7)), "12345678901");
  EXPECT_EQ(Text(TotalSecondsText(754)), "    754 s");
  EXPECT_EQ(Text(CallSecondsText(45)), "   45 sek.");
  EXPECT_EQ(Text(CallSecondsText(123456)), "123456 sek.");
}

}  // namespace
