/*
 * Checks the packed words against hand-built bit patterns, and the text against stamps packed by
 * the same functions.
 */
#include "msgbase/packed_stamp.h"

#include <gtest/gtest.h>

TEST(PackedStamp, TimeKeepsHalfSecondsMinutesHours) {
  uint16_t packed = PackTime(10, 20, 45);
  EXPECT_EQ(packed & 0x1F, 22);
  EXPECT_EQ((packed >> 5) & 0x3F, 20);
  EXPECT_EQ(packed >> 11, 10);
  // The largest time still fits its fields: 59 / 2 is 29, below the five-bit limit of 31.
  EXPECT_EQ(PackTime(23, 59, 59), (23 << 11) | (59 << 5) | 29);
}

TEST(PackedStamp, DateCountsYearsFrom1980) {
  EXPECT_EQ(PackDate(18, 3, 1996), (16 << 9) | (3 << 5) | 18);
  EXPECT_EQ(PackDate(1, 1, 1980), (1 << 5) | 1);
  EXPECT_EQ(PackDate(31, 12, 2026), (46 << 9) | (12 << 5) | 31);
}

TEST(PackedStamp, DateTextUsesEnglishMonthAndEvenSeconds) {
  EXPECT_EQ(StampDateText({PackDate(18, 3, 1996), PackTime(19, 38, 45)}), "18 Mar 96  19:38:44");
  EXPECT_EQ(StampDateText({PackDate(5, 12, 2003), PackTime(7, 5, 0)}), "05 Dec 03  07:05:00");
  // A zeroed stamp has month 0, which selects the placeholder.
  EXPECT_EQ(StampDateText({}), "00 ??? 80  00:00:00");
}
