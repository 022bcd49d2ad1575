#include "util/byte_match.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ByteMatch, ABitForEveryMatchingByteAcrossAllFourPieces) {
  std::string bytes(64, 'x');
  uint64_t expected = 0;
  for (size_t at : {0, 7, 15, 16, 31, 32, 47, 48, 63}) {
    bytes[at] = '\n';
    expected |= uint64_t{1} << at;
  }
  bytes[20] = '\n' + 128;  // the same low bits, another byte
  EXPECT_EQ(MatchesIn64(bytes.data(), '\n'), expected);
  EXPECT_EQ(MatchesIn64(bytes.data(), 'x'), ~expected & ~(uint64_t{1} << 20));
}

TEST(ByteMatch, APairIsFoundWhereItsSecondByteFollowsEvenPastTheSixtyFourth) {
  std::string bytes(65, 'x');
  uint64_t expected = 0;
  for (size_t at : {0, 15, 31, 47, 63}) {
    bytes[at] = 'O';
    bytes[at + 1] = 'K';
    expected |= uint64_t{1} << at;
  }
  bytes[40] = 'O';  // followed by no "K"
  bytes[51] = 'K';  // preceded by no "O"
  EXPECT_EQ(PairMatchesIn64(bytes.data(), 'O', 'K'), expected);
  EXPECT_EQ(PairMatchesIn64(bytes.data(), 'K', 'O'), 0u);
}

}  // namespace
