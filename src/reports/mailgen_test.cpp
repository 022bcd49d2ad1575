/*
 * Pins the exact bytes and header fields that the message builders return, calling them directly
 * with fixed input, so no message area is opened and no clock is read.
 */
#include "reports/mailgen.h"

#include <gtest/gtest.h>

#include <string>

TEST(PostReportMessage, AreaTypeFromMessageType) {
  EXPECT_EQ(MailAreaType("SQUISH"), 2);
  EXPECT_EQ(MailAreaType("squish"), 2);
  EXPECT_EQ(MailAreaType("Sdm"), 129);
  EXPECT_EQ(MailAreaType("JAM"), 0);
  EXPECT_EQ(MailAreaType(""), 0);
}

TEST(PostReportMessage, FileTextTurnsLineFeedsIntoBlanksAndStopsAtNul) {
  EXPECT_EQ(MailFileText("Zeile 1\r\nZeile 2\r\n"), "Zeile 1\r Zeile 2\r ");
  // The explicit length 8 is needed: built from the bare literal, the string would end before its
  // NUL and the cut would not be exercised.
  EXPECT_EQ(MailFileText(std::string("vor\0nach", 8)), "vor");
}

TEST(PostReportMessage, ControlInfoCarriesThePointAndUnsignedNumbers) {
  // The literal is split before CHRS because C is a hex digit and would be taken into the \x01
  // escape.
  EXPECT_EQ(MailControlInfo({2, 240, 5, 0}, 0x1A),
            "\x01MSGID: 2:240/5.0 0000001a\x01" "CHRS: IBMPC 2\x01PID: Zalvaris V0.08");
  // The second address number, -1, prints as its unsigned 16-bit value 65535; 32 characters reach
  // just past the second 0x01.
  EXPECT_EQ(MailControlInfo({2, -1, 5, 3}, 0xFFFFFFFF).substr(0, 32),
            "\x01MSGID: 2:65535/5.3 ffffffff\x01" "CHR");
}

TEST(PostReportMessage, OpeningAndClosingLines) {
  EXPECT_EQ(MailOpening("Kopf\r", "Titel", "Zahlen\r", "Montag 18 M\x84rz 1996 19:38:44"),
            "Kopf\r\r Titel \r\rZahlen\r\rZalvaris V0.08 (c) 2026 Zalvaris-Team -> "
            "Montag 18 M\x84rz 1996 19:38:44\r\r");
  Config config;
  config.msgOrigin = "Die Box";
  config.msgFromAddress = {2, 2410, 100, 0};
  EXPECT_EQ(MailClosing(config), "\r--- Zalvaris V0.08\r * Origin: Die Box (2:2410/100.0)\r");
}

TEST(PostReportMessage, HeaderTakesNamesAddressesAttributeAndStamps) {
  Config config;
  config.msgFromName = std::string(40, 'v');
  config.msgToName = "All";
  config.msgSubject = std::string(80, 's');
  config.msgFromAddress = {2, 240, 5, 1};
  config.msgToAddress = {1, 104, 3, 0};
  config.msgAttrib = -1;
  MessageHeader header = MailHeader(config, {1, 2}, {3, 4});
  EXPECT_EQ(header.attribute, 0xFFFFFFFFu);
  // The 40 characters given are cut to 35, and the subject's 80 to 71.
  EXPECT_EQ(header.from.view(), std::string(35, 'v'));
  EXPECT_EQ(header.subject.view(), std::string(71, 's'));
  EXPECT_EQ(header.to.view(), "All");
  EXPECT_EQ(header.origin.point, 1);
  EXPECT_EQ(header.destination.zone, 1);
  EXPECT_EQ(header.written.time, 2);
  EXPECT_EQ(header.arrived.date, 3);
  EXPECT_TRUE(header.dateText.empty());
  EXPECT_EQ(header.uid, 0u);
}
