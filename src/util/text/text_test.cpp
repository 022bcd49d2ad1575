/*
 * Tests the text helpers with tables of short cases and with the limits of each: positions outside
 * the text, words of unequal length, numbers too long for 64 bits, and control bytes within a
 * field.
 */
#include "util/text/text.h"

#include <gtest/gtest.h>

TEST(Text, SubStringCutsAtFixedPositions) {
  struct Case {
    const char* text;
    int start;
    int count;
    const char* expected;
  };
  const Case cases[] = {
      {"18.03.96", 0, 2, "18"}, {"18.03.96", 3, 2, "03"}, {"18.03.96", 6, 2, "96"},
      {"18.03.96", 6, 5, "96"}, {"18.03.96", 8, 2, ""},   {"18.03.96", 0, 0, ""},
      {"18.03.96", 9, 1, ""},   {"18.03.96", -1, 2, ""},  {"", 0, 3, ""},
  };
  // For "18.03.96", eight characters long, start 6 with count 5 gives the two that are left, and
  // start 8 already lies behind the last one.
  for (const Case& c : cases)
    EXPECT_EQ(SubString(c.text, c.start, c.count), c.expected) << c.text << " " << c.start << " " << c.count;
}

TEST(Text, UpperCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase(""), "");
  EXPECT_EQ(UpperCase("Montag"), "MONTAG");
  EXPECT_EQ(UpperCase("tb_1_name"), "TB_1_NAME");
  // The bytes from 0x80 on are code page 437 letters and must come through unchanged, though the
  // ASCII letters beside them change.
  EXPECT_EQ(UpperCase("f\x81r \x84\x94\xE1 z9!"), "F\x81R \x84\x94\xE1 Z9!");
}

TEST(Text, EqualsUpperComparesWholeWords) {
  EXPECT_TRUE(EqualsUpper("/debug", "/DEBUG"));
  EXPECT_FALSE(EqualsUpper("/debugx", "/DEBUG"));
  EXPECT_FALSE(EqualsUpper("/DEBU", "/DEBUG"));
}

TEST(Text, DecimalPrefixReadsLikeAtol) {
  struct Case {
    const char* text;
    int64_t value;
  };
  const Case cases[] = {{"96", 96}, {"03", 3}, {" 7x", 7}, {"-12", -12}, {"+5", 5}, {"*", 0}, {"", 0}, {"1.5", 1}};
  for (const Case& c : cases) EXPECT_EQ(DecimalPrefix(c.text), c.value) << c.text;
}

TEST(Text, DecimalPrefixStaysPositiveForHugeNumbers) {
  // Only the sign and a rough size are checked, not the exact value at which the number stops
  // growing: 2^40 is about 1.1 * 10^12.
  EXPECT_GT(DecimalPrefix("99999999999999999999999999"), int64_t{1} << 40);
  EXPECT_LT(DecimalPrefix("-99999999999999999999999999"), -(int64_t{1} << 40));
}

TEST(Text, ControlBytesBecomeQuestionMarksForReports) {
  // Every byte below 0x20 and 0x7F; blanks, the printable range and code page 437 letters stay.
  std::string all_controls;
  for (int b = 0; b < 0x20; ++b) all_controls += static_cast<char>(b);
  all_controls += '\x7F';
  // 32 bytes below 0x20 and 0x7F make 33, which a capacity of 40 holds uncut.
  EXPECT_EQ(ReportTextOf(Field<40>(all_controls)).view(), std::string(33, '?'));
  // A zero byte inside no longer ends the text as printf reads it.
  Field<29> node(std::string_view("2:24\0/\x1b]0;X\x07 \x81", 14));
  EXPECT_EQ(std::string(ReportTextOf(node).c_str()), "2:24?/?]0;X? \x81");
  // ReportTextOf takes its field by value, so the replacing happens in a copy.
  EXPECT_EQ(node.view(), std::string_view("2:24\0/\x1b]0;X\x07 \x81", 14));  // the original stays
}

