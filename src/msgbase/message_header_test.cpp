/*
 * Pins the stored bytes of both header formats and the text lines that go with them. The tests
 * share one sample header and change single fields to reach the other branches. Expected values
 * are written out as bytes, so a shifted offset or a swapped byte order shows up directly.
 */
#include "msgbase/message_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

MessageHeader SampleHeader() {
  MessageHeader header;
  // One bit in each 16-bit half, so the tests can see that Squish keeps both halves and *.MSG only
  // the lower one.
  header.attribute = 0x00010100;
  header.from = "Der Sysop";
  header.to = "All";
  header.subject = "Telefonkosten";
  // The sender has a point and the receiver has none, and their zones differ, so the two addresses
  // take different branches.
  header.origin = {2, 240, 5, 7};
  header.destination = {1, 104, 3, 0};
  // Every byte of the stamps differs, which exposes swapped bytes or a date and time in the wrong
  // order.
  header.written = {0x1234, 0x5678};
  header.arrived = {0x9ABC, 0xDEF0};
  header.uid = 0x11223344;
  return header;
}

template <size_t N>
std::string Bytes(const std::array<uint8_t, N>& bytes, size_t at, size_t count) {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + at, count);
}

}  // namespace

TEST(MessageHeader, SquishLayout) {
  auto b = EncodeSquishMessageHeader(SampleHeader());
  // The explicit length matters: without it the string would end at the first NUL.
  EXPECT_EQ(Bytes(b, 0, 4), std::string("\x00\x01\x01\x00", 4));
  EXPECT_EQ(Bytes(b, 4, 10), std::string("Der Sysop\0", 10));
  EXPECT_EQ(Bytes(b, 40, 4), std::string("All\0", 4));
  EXPECT_EQ(Bytes(b, 76, 14), std::string("Telefonkosten\0", 14));
  EXPECT_EQ(Bytes(b, 148, 16), std::string("\x02\x00\xF0\x00\x05\x00\x07\x00"
                                           "\x01\x00\x68\x00\x03\x00\x00\x00", 16));
  EXPECT_EQ(Bytes(b, 164, 8), "\x34\x12\x78\x56\xBC\x9A\xF0\xDE");
  // Offset, reply link and nine replies, 2 + 4 + 36 bytes, all unset in the sample.
  EXPECT_EQ(Bytes(b, 172, 42), std::string(42, '\0'));
  EXPECT_EQ(Bytes(b, 214, 4), "\x44\x33\x22\x11");
  EXPECT_EQ(Bytes(b, 218, 20), StampDateText({0x1234, 0x5678}) + '\0');
}

TEST(MessageHeader, MsgFileLayoutWithSenderPoint) {
  auto b = EncodeMsgFileHeader(SampleHeader());
  EXPECT_EQ(Bytes(b, 0, 10), std::string("Der Sysop\0", 10));
  EXPECT_EQ(Bytes(b, 36, 4), std::string("All\0", 4));
  EXPECT_EQ(Bytes(b, 72, 14), std::string("Telefonkosten\0", 14));
  EXPECT_EQ(Bytes(b, 144, 20), StampDateText({0x1234, 0x5678}) + '\0');
  // times read = point, destination node, origin node, cost = ~point, origin net, destination net
  EXPECT_EQ(Bytes(b, 164, 12), std::string("\x07\x00\x03\x00\x05\x00\xF8\xFF\xF0\x00\x68\x00", 12));
  EXPECT_EQ(Bytes(b, 176, 8), "\x34\x12\x78\x56\xBC\x9A\xF0\xDE");
  // Two untouched bytes, the attribute's low half 0x0100 with its low byte first, and two more
  // untouched bytes.
  EXPECT_EQ(Bytes(b, 184, 6), std::string("\x00\x00\x00\x01\x00\x00", 6));
}

TEST(MessageHeader, MsgFileWithoutPointLeavesTimesReadAndCostZero) {
  MessageHeader header = SampleHeader();
  // Inverting a point of 0 would store 0xFFFF, so the encoder has to treat it separately.
  header.origin.point = 0;
  auto b = EncodeMsgFileHeader(header);
  EXPECT_EQ(Bytes(b, 164, 2), std::string(2, '\0'));
  EXPECT_EQ(Bytes(b, 170, 2), std::string(2, '\0'));
}

TEST(MessageHeader, GivenDateTextIsKept) {
  MessageHeader header = SampleHeader();
  header.dateText = "01 Jan 99  00:00:00";
  EXPECT_EQ(HeaderDateText(header), "01 Jan 99  00:00:00");
}

TEST(MessageHeader, ZoneAndPointLines) {
  MessageHeader header = SampleHeader();
  // Zone 1 of the receiver differs from the default 2, which is enough for an INTL line. The
  // literal is split before FMPT because F would be read as another hex digit.
  EXPECT_EQ(ZonePointLines(header, 2), "\x01INTL 1:104/3 2:240/5\r\x01" "FMPT 7\r");
  header.destination = {2, 240, 1, 3};
  header.origin.point = 0;
  EXPECT_EQ(ZonePointLines(header, 2), "\x01TOPT 3\r");
  header.destination.point = 0;
  EXPECT_EQ(ZonePointLines(header, 2), "");
  // Both addresses share zone 2, yet the line appears because the area's default is 1.
  EXPECT_EQ(ZonePointLines(header, 1), "\x01INTL 2:240/1 2:240/5\r");
}

TEST(MessageHeader, KludgeLinesFromControlInformation) {
  const char kControl[] = "\x01MSGID: 2:240/5.0 00000000\x01" "CHRS: IBMPC 2\x01PID: Zalvaris V0.08";
  std::string control(kControl, sizeof kControl);  // with its NUL
  EXPECT_EQ(KludgeLines(control),
            "\x01MSGID: 2:240/5.0 00000000\r\x01" "CHRS: IBMPC 2\r\x01PID: Zalvaris V0.08\r");
  // The AREA item loses its 0x01 while the item after it keeps its own.
  EXPECT_EQ(KludgeLines("\x01" "AREA:TEST\x01X"), "AREA:TEST\r\x01X\r");
  EXPECT_EQ(KludgeLines(""), "");
}
