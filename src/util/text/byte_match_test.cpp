#include "util/text/byte_match.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(ByteMatch, ABitForEveryLineFeedAcrossAllFourPieces) {
  std::string bytes(64, 'x');
  uint64_t expected = 0;
  for (size_t at : {0, 7, 15, 16, 31, 32, 47, 48, 63}) {
    bytes[at] = '\n';
    expected |= uint64_t{1} << at;
  }
  bytes[20] = '\n' + 128;  // the same low bits, another byte
  bytes[21] = '\r';
  EXPECT_EQ(scalar_bytes::LineFeedsIn64(bytes.data()), expected);
  EXPECT_EQ(VectorLineFeeds::In64(bytes.data()), expected);
}

// The portable form is compiled and run here whatever the machine; the vector form wherever it is
// built, and the wide form wherever the processor runs it, must give the same bits for every input,
// with bytes of every value and runs of line feeds.
TEST(ByteMatch, ThePortableFormGivesWhatTheOtherFormsGive) {
  std::mt19937 random(64);
  for (int round = 0; round < 2000; ++round) {
    char bytes[64];
    for (char& byte : bytes) byte = round % 2 == 0 ? static_cast<char>(random()) : "\n\r\x8A"[random() % 3];
    uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= uint64_t{bytes[i] == '\n'} << i;
    ASSERT_EQ(scalar_bytes::LineFeedsIn64(bytes), bits);
    ASSERT_EQ(vector_bytes::LineFeedsIn64(bytes), bits);
#if defined(ZALVARIS_WIDE_BYTES)
    if (WideBytesAvailable()) {
      ASSERT_EQ(WideLineFeeds::In64(bytes), bits);
    }
#endif
  }
}

}  // namespace
