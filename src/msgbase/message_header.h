// The message header record that callers hand to the kit, and its two stored forms: the 238-byte
// header of a Squish frame and the 190-byte header of a *.MSG file, plus the zone, point and
// kludge lines that open a *.MSG text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "msgbase/packed_stamp.h"
#include "util/text/field.h"

inline constexpr uint32_t kAttrRead = 0x0004;
inline constexpr uint32_t kAttrSent = 0x0008;
inline constexpr uint32_t kAttrLocal = 0x0100;
// Set by the kit on every message it writes to Squish: the identifier field at 214 is valid.
inline constexpr uint32_t kAttrUidValid = 0x00020000;

struct NetAddress {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;
};

struct MessageHeader {
  uint32_t attribute = 0;
  Field<35> from;
  Field<35> to;
  Field<71> subject;
  NetAddress origin;
  NetAddress destination;
  PackedStamp written;
  PackedStamp arrived;
  int16_t utcOffset = 0;
  uint32_t replyTo = 0;
  uint32_t replies[9] = {};
  uint32_t uid = 0;
  Field<19> dateText;  // empty: the kit derives it from the written stamp
};

inline constexpr size_t kSquishMessageHeaderSize = 238;
inline constexpr size_t kMsgFileHeaderSize = 190;

std::array<uint8_t, kSquishMessageHeaderSize> EncodeSquishMessageHeader(const MessageHeader& header);
std::array<uint8_t, kMsgFileHeaderSize> EncodeMsgFileHeader(const MessageHeader& header);

// The header's own date text, or the one derived from the written stamp when it is empty.
std::string HeaderDateText(const MessageHeader& header);

// The INTL, FMPT and TOPT lines of a *.MSG text for this header in an area whose default zone is
// defaultZone.
std::string ZonePointLines(const MessageHeader& header, uint16_t defaultZone);

// Control information (items introduced by 0x01, up to a NUL or its end) as *.MSG kludge lines:
// 0x01, the item, CR for each item; an item starting with "AREA:" goes without the 0x01.
std::string KludgeLines(std::string_view control);
