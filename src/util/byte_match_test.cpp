#include "util/byte_match.h"

#include <gtest/gtest.h>

#include <random>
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
  auto both = MatchesIn<32>(bytes.data(), std::array<char, 2>{'\n', 'x'});
  EXPECT_EQ(both[0], expected & 0xFFFFFFFF);
  EXPECT_EQ(both[1], ~expected & ~(uint64_t{1} << 20) & 0xFFFFFFFF);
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
  EXPECT_EQ(PairMatchesIn<64>(bytes.data(), 'O', 'K'), expected);
  EXPECT_EQ(PairMatchesIn<64>(bytes.data(), 'K', 'O'), 0u);
  EXPECT_EQ(PairMatchesIn<16>(bytes.data(), 'O', 'K'), expected & 0xFFFF);  // "OK" at 15 reads byte 16
}

// The portable form is compiled and run here whatever the machine; where the vector form is
// built, both must give the same bits for every input, with bytes of every value and runs of the
// wanted ones.
TEST(ByteMatch, ThePortableFormGivesWhatTheVectorFormGives) {
  std::mt19937 random(64);
  const std::array<char, 4> wanted = {'+', '-', '(', static_cast<char>(0xFF)};
  for (int round = 0; round < 2000; ++round) {
    char bytes[65];
    for (char& byte : bytes) byte = round % 2 == 0 ? static_cast<char>(random()) : wanted[random() % 4];
    auto scalar = scalar_bytes::MatchesIn<64>(bytes, wanted);
    auto scalar16 = scalar_bytes::MatchesIn<16>(bytes, wanted);
    for (size_t k = 0; k < wanted.size(); ++k) {
      uint64_t bits = 0;
      for (int i = 0; i < 64; ++i) bits |= uint64_t{bytes[i] == wanted[k]} << i;
      ASSERT_EQ(scalar[k], bits);
      ASSERT_EQ(scalar16[k], bits & 0xFFFF);
    }
    uint64_t pairs = scalar_bytes::PairMatchesIn<64>(bytes, '+', '-');
    for (int i = 0; i < 64; ++i) ASSERT_EQ(pairs >> i & 1, uint64_t{bytes[i] == '+' && bytes[i + 1] == '-'});
#if defined(__SSE2__)
    ASSERT_EQ((vector_bytes::MatchesIn<64>(bytes, wanted)), scalar);
    ASSERT_EQ((vector_bytes::MatchesIn<16>(bytes, wanted)), scalar16);
    ASSERT_EQ((vector_bytes::MatchesIn<48>(bytes, wanted)), (scalar_bytes::MatchesIn<48>(bytes, wanted)));
    ASSERT_EQ(vector_bytes::PairMatchesIn<64>(bytes, '+', '-'), pairs);
    ASSERT_EQ(vector_bytes::PairMatchesIn<32>(bytes, '+', '-'), (scalar_bytes::PairMatchesIn<32>(bytes, '+', '-')));
#endif
  }
}

}  // namespace
