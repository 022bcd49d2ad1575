/*
 * Checks the parts of the serial code that need no files: turning a serial into record bytes and
 * back, finding a sender's highest serial in control text, and choosing the next serial from the
 * clock and the last one.
 */
#include "msgbase/msgid_serial.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MsgidSerial, RecordHoldsEightHexDigitsAndALineFeed) {
  EXPECT_EQ(RecordOfSerial(0x314dbbc4), "314dbbc4\n");
  EXPECT_EQ(SerialOfRecord("314dbbc4\n"), 0x314dbbc4u);
  EXPECT_EQ(SerialOfRecord("FFFFFFFF\n"), 0xFFFFFFFFu);
  // One byte too few or too many, a letter past f or a wrong last byte is enough to refuse a
  // record.
  for (const char* damaged : {"", "314dbbc4", "314dbbc\n", "314dbbc4\n\n", "314dbbcg\n", "314dbbc4\r"})
    EXPECT_EQ(SerialOfRecord(damaged), std::nullopt) << damaged;
}

TEST(MsgidSerial, HighestSerialOfTheSenderAmongControlItemsAndKludgeLines) {
  const char* address = "2:240/5.0";
  EXPECT_EQ(HighestSerialIn("\x01MSGID: 2:240/5.0 0000abcd\x01PID: X", address, 0), 0xabcdu);
  EXPECT_EQ(HighestSerialIn("\x01MSGID: 2:240/5.0 0000ABCD\r\x01PID: X\r", address, 0), 0xabcdu);
  // The value passed in is a lower limit: 0x10 leaves 0x20 standing, while 0x30 replaces it.
  EXPECT_EQ(HighestSerialIn("\x01MSGID: 2:240/5.0 00000010", address, 0x20), 0x20u);
  EXPECT_EQ(HighestSerialIn("\x01MSGID: 2:240/5.0 00000010\r\x01MSGID: 2:240/5.0 00000030\r", address, 0x20), 0x30u);
  // Other senders, other forms of the address and serials that are not 8 digits are not ours.
  for (const char* other : {"\x01MSGID: 2:240/5.1 00000040", "\x01MSGID: 2:240/5 00000040",
                            "\x01MSGID: 12:240/5.0 00000040", "\x01MSGID: 2:240/5.0 0000040\r",
                            "\x01MSGID: 2:240/5.0 000000400\r", "MSGID: 2:240/5.0 00000040",
                            "\x01REPLY: 2:240/5.0 00000040"})
    EXPECT_EQ(HighestSerialIn(other, address, 0), 0u) << other;
}

TEST(MsgidSerial, NextSerialIsTheClockOrOneAboveTheLast) {
  EXPECT_EQ(NextSerial(1000, 0), 1000u);
  EXPECT_EQ(NextSerial(1000, 999), 1000u);
  EXPECT_EQ(NextSerial(1000, 1000), 1001u);
  EXPECT_EQ(NextSerial(1000, 5000), 5001u);
  // The largest serial is still given out once; after it there is none, whatever the clock says.
  EXPECT_EQ(NextSerial(0, UINT32_MAX - 1), UINT32_MAX);
  EXPECT_EQ(NextSerial(UINT32_MAX, UINT32_MAX), std::nullopt);
}

}  // namespace
