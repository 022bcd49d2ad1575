/*
 * Pins down the byte layout, the recipient hash and the consistency rules of the Squish records.
 * Layout tests compare exact bytes besides round trips, since an encoder and decoder sharing a
 * wrong offset would still agree. Refusal tests start from values that pass and then break them,
 * so that a failure points to one rule.
 */
#include "msgbase/squish_format.h"

#include <gtest/gtest.h>

#include <string>

TEST(SquishFormat, RecipientHash) {
  EXPECT_EQ(RecipientHash("All"), 0x682Cu);
  EXPECT_EQ(RecipientHash("ALL"), 0x682Cu);
  // The explicit length keeps the NUL and the bytes behind it in the string; without it the early
  // stop would go untested.
  EXPECT_EQ(RecipientHash(std::string("All\0xyz", 7)), 0x682Cu);
  EXPECT_EQ(RecipientHash(""), 0u);
  // Long names fold the high nibble back in and never set bit 31.
  uint32_t h = 0;
  // The reference loop gets lower-case letters while the call below gets mixed case, so folding
  // and lowering are checked together.
  for (char c : std::string("abcdefghij")) {
    h = (h << 4) + static_cast<uint8_t>(c);
    uint32_t g = h & 0xF0000000u;
    if (g != 0) h |= (g >> 24) | g;
  }
  EXPECT_EQ(RecipientHash("AbcdefghiJ"), h & 0x7FFFFFFFu);
  EXPECT_EQ(RecipientHash("\x8E"), 0x8Eu);  // bytes above 127 are taken unsigned, not lowered
}

TEST(SquishFormat, FrameAndIndexRecordsRoundTrip) {
  SquishFrameHeader frame{kSquishFrameId, 0x400, 0x100, 300, 290, 52, 0};
  auto bytes = EncodeFrameHeader(frame);
  // The identifier 0xAFAE4453 is stored low byte first.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "\x53\x44\xAE\xAF");
  SquishFrameHeader back = DecodeFrameHeader(bytes.data());
  EXPECT_EQ(back.next, 0x400u);
  EXPECT_EQ(back.previous, 0x100u);
  EXPECT_EQ(back.frameLength, 300u);
  EXPECT_EQ(back.messageLength, 290u);
  EXPECT_EQ(back.controlLength, 52u);
  auto record = EncodeIndexRecord({0x100, 7, 0x8000682C});
  EXPECT_EQ(std::string(record.begin(), record.end()),
            std::string("\x00\x01\x00\x00\x07\x00\x00\x00\x2C\x68\x00\x80", 12));
}

TEST(SquishFormat, BaseHeaderKeepsUnmanagedFields) {
  uint8_t bytes[kSquishBaseHeaderSize];
  // Each byte holds its own position, so an untouched byte is recognised by its value.
  for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i);
  SquishBaseHeader header = DecodeBaseHeader(bytes);
  header.messageCount = 9;
  EncodeBaseHeaderInto(header, bytes);
  EXPECT_EQ(bytes[4], 9);
  EXPECT_EQ(bytes[12], 12);  // skip count stays as found
  EXPECT_EQ(bytes[16], 16);  // high-water mark
  EXPECT_EQ(bytes[24], 24);  // base name
  EXPECT_EQ(bytes[124], 124);
  EXPECT_EQ(bytes[128], 128);
}

TEST(SquishFormat, InconsistentBaseHeadersAreRefused) {
  SquishBaseHeader good;
  good.messageCount = good.highestNumber = 1;
  good.firstFrame = good.lastFrame = 256;
  good.endOfData = 600;
  // Data may end exactly at the end of the file; the "past the file" case below is one byte more.
  EXPECT_TRUE(BaseHeaderConsistent(good, 600));
  EXPECT_TRUE(BaseHeaderConsistent(SquishBaseHeader{}, 256));

  struct Case {
    const char* what;
    void (*damage)(SquishBaseHeader&);
  } cases[] = {
      {"short header", [](SquishBaseHeader& h) { h.headerLength = 200; }},
      {"frame header size", [](SquishBaseHeader& h) { h.frameHeaderSize = 32; }},
      {"count differs from highest", [](SquishBaseHeader& h) { h.highestNumber = 2; }},
      {"next identifier 0", [](SquishBaseHeader& h) { h.nextUid = 0; }},
      {"end of data 0", [](SquishBaseHeader& h) { h.endOfData = 0; }},
      {"end of data past the file", [](SquishBaseHeader& h) { h.endOfData = 601; }},
      {"last frame past the end", [](SquishBaseHeader& h) { h.lastFrame = 600; }},
      {"free frame past the end", [](SquishBaseHeader& h) { h.firstFreeFrame = 700; }},
      {"messages without frames", [](SquishBaseHeader& h) { h.firstFrame = h.lastFrame = 0; }},
  };
  for (const Case& c : cases) {
    // A fresh copy each round keeps one case's damage out of the next.
    SquishBaseHeader header = good;
    c.damage(header);
    EXPECT_FALSE(BaseHeaderConsistent(header, 600)) << c.what;
  }
}

TEST(SquishFormat, FrameMustFitInsideTheData) {
  SquishFrameHeader frame{kSquishFrameId, 0, 0, 300, 290, 52, 0};
  // The frame ends at 256 + 28 + 300 = 584, and ending exactly there is allowed; one byte less is
  // refused.
  EXPECT_TRUE(FrameConsistent(frame, 256, 256 + 28 + 300));
  EXPECT_FALSE(FrameConsistent(frame, 256, 256 + 28 + 299));
  frame.id = 0;
  // The end at 1000 leaves ample room, so only the wrong identifier can cause the refusal.
  EXPECT_FALSE(FrameConsistent(frame, 256, 1000));
}
