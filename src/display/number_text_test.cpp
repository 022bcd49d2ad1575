#include "display/number_text.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string IntText(int64_t value, int width) {
  char out[kNumberTextRoom];
  return std::string(out, PutInt(out, value, width));
}

std::string Fixed2Text(double value, int width) {
  char out[kNumberTextRoom];
  return std::string(out, PutFixed2(out, value, width));
}

std::string Printf(const char* format, int width, double value) {
  char out[512];
  std::snprintf(out, sizeof out, format, width, value);
  return out;
}

TEST(PutInt, WritesLikePrintfWithWidth) {
  const int64_t kValues[] = {0, 7, -7, 33, 12345, 99999, 100000, -1234567, INT32_MAX, INT32_MIN, INT64_MIN};
  for (int width : {0, 3, 5, 7}) {
    for (int64_t value : kValues) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%*" PRId64, width, value);
      EXPECT_EQ(IntText(value, width), expected) << value << " in " << width;
    }
  }
}

// The texts that fill their width exactly are built digit by digit in one word: every digit
// count meets every width, at both ends of its range and in between.
TEST(PutInt, AgreesWithPrintfAtEveryWidthAndDigitCount) {
  std::mt19937 random(1996);
  for (int width = 1; width <= 9; ++width) {
    for (int64_t power = 1; power <= 1000000000; power *= 10) {
      std::uniform_int_distribution<int64_t> between(power, 10 * power - 1);
      for (int64_t value : {power - 1, power, 10 * power - 1, between(random), between(random)}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%*" PRId64, width, value);
        ASSERT_EQ(IntText(value, width), expected) << value << " in " << width;
        ASSERT_EQ(Fixed2Text(static_cast<double>(value) / 100, width),
                  Printf("%*.2f", width, static_cast<double>(value) / 100))
            << value << " hundredths in " << width;
      }
    }
  }
}

TEST(PutFixed2, RoundsHalvesOfTheBinaryValueAsPrintfDoes) {
  // 0.125 and 0.375 are exact halves (to even: 0.12, 0.38); 0.005 and 2.675 lie just above and
  // just below their halves as binary fractions.
  const double kValues[] = {0.0,  0.125, 0.375,   0.005,  2.675, 1.005, 3.96, 0.345,
                            1e12, 1e13,  99999.995, 12.5, -0.0,  -1.5,  -0.001};
  for (int width : {5, 7}) {
    for (double value : kValues)
      EXPECT_EQ(Fixed2Text(value, width), Printf("%*.2f", width, value)) << value;
  }
}

TEST(PutFixed2, WritesNonFiniteValuesAsPrintfDoes) {
  for (double value : {double(INFINITY), -double(INFINITY), double(NAN), 1e300})
    EXPECT_EQ(Fixed2Text(value, 7), Printf("%*.2f", 7, value).substr(0, kNumberTextRoom - 1));
}

TEST(PutFixed2, AgreesWithPrintfOnUnitsTimesFloatPrices) {
  std::mt19937 random(1996);
  std::uniform_int_distribution<int32_t> few_units(0, 200);
  std::uniform_int_distribution<int32_t> many_units(0, 5000000);
  std::uniform_int_distribution<int32_t> tenths_of_cents(0, 100000);
  for (int i = 0; i < 200000; ++i) {
    int32_t units = i % 2 == 0 ? few_units(random) : many_units(random);
    float price = static_cast<float>(tenths_of_cents(random)) / 1000.0f;
    double amount = static_cast<double>(units) * static_cast<double>(price);
    ASSERT_EQ(Fixed2Text(amount, 7), Printf("%*.2f", 7, amount)) << units << " x " << price;
  }
}

// Values as the totals go, written through one cache each: small steps up, across the last four
// digits into the fifth and across a new digit; steps too big, steps down, negative values, other
// widths, and amounts that printf must decide.
TEST(NumberTextCache, WritesWhatThePlainWritersWrite) {
  std::mt19937 random(1996);
  std::uniform_int_distribution<int64_t> step(0, 1500);
  NumberTextCache count;
  NumberTextCache amount;
  int64_t value = 0;
  for (int i = 0; i < 30000; ++i) {
    switch (i % 700) {
      case 0: value = 99999000; break;    // soon a ninth digit
      case 1: value += 7000000; break;    // a big step
      case 2: value -= 12345; break;      // a step down
      case 3: value = -value; break;      // below zero
      case 4: value = -value + 1; break;  // and back
      case 5: value = 9990; break;        // into five digits soon
      default: value += step(random);
    }
    int width = i % 3 == 0 ? 5 : 7;
    ASSERT_EQ(IntText(value, width), [&] {
      char out[kNumberTextRoom];
      return std::string(out, PutInt(count, out, value, width));
    }()) << value << " in " << width;
    double money = i % 997 == 0 ? 2.675 : static_cast<double>(value) * static_cast<double>(0.12f);
    ASSERT_EQ(Fixed2Text(money, width), [&] {
      char out[kNumberTextRoom];
      return std::string(out, PutFixed2(amount, out, money, width));
    }()) << money << " in " << width;
  }
}

}  // namespace
