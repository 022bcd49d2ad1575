/*
 * Tests the short copy and comparison at every length from 0 to 32, then the assigning, cutting,
 * appending and comparing of Field, which rests on them for capacities up to 32.
 */
#include "util/text/field.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Every length the short copy and comparison take, each byte of the text told apart, and a
// difference at every place of it.
TEST(ShortBytes, CopyAndCompareEveryLengthUpTo32) {
  const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (size_t n = 0; n <= 32; ++n) {
    // The dots around the target reveal a byte written outside it: with n = 32, three must remain
    // before and five after.
    std::string copy(40, '.');
    CopyShort(copy.data() + 3, source.data() + 1, n);
    EXPECT_EQ(copy, std::string(3, '.') + source.substr(1, n) + std::string(37 - n, '.')) << n;
    EXPECT_TRUE(EqualShort(copy.data() + 3, source.data() + 1, n)) << n;
    for (size_t at = 0; at < n; ++at) {
      std::string other = source.substr(1, n);
      other[at] = '!';
      EXPECT_FALSE(EqualShort(other.data(), source.data() + 1, n)) << n << " differing at " << at;
    }
  }
}

TEST(Field, ComparesAndCutsItsText) {
  Field<14> code("0241");
  EXPECT_TRUE(code == std::string_view("0241"));
  EXPECT_FALSE(code == std::string_view("02411"));
  EXPECT_FALSE(code == std::string_view("0242"));
  // Sixteen characters meet a capacity of 14, so the last two are dropped and the append below
  // finds no room.
  code = "0123456789012345";
  EXPECT_EQ(code.view(), "01234567890123");
  code.append("x");
  EXPECT_EQ(code.view(), "01234567890123");
  Field<29> node("2:2410/35");
  node.append(".7@fidonet");
  EXPECT_TRUE(node == Field<29>("2:2410/35.7@fidonet"));
  EXPECT_FALSE(node == Field<29>("2:2410/35.7@fidonex"));
}

}  // namespace
