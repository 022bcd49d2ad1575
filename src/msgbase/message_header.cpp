/*
 * Turns one message header into bytes for either storage format, and builds the text lines for
 * what the *.MSG header has no room for. Both encoders start from a zero-filled array and place
 * each value at a fixed offset, so a field left unwritten reads as zero. Zones and the receiver's
 * point are missing from the *.MSG header and travel in the lines of ZonePointLines instead.
 */
#include "msgbase/message_header.h"

#include <cstdio>
#include <cstring>

#include "msgbase/byte_order.h"

namespace {

// Writes no NUL; the zero-filled record supplies it, so a text must stay at least one byte shorter
// than its slot.
void PutText(uint8_t* at, std::string_view text) { std::memcpy(at, text.data(), text.size()); }

void PutAddress(uint8_t* at, const NetAddress& address) {
  PutU16(at, address.zone);
  PutU16(at + 2, address.net);
  PutU16(at + 4, address.node);
  PutU16(at + 6, address.point);
}

void PutStamp(uint8_t* at, PackedStamp stamp) {
  PutU16(at, stamp.date);
  PutU16(at + 2, stamp.time);
}

}  // namespace

std::string HeaderDateText(const MessageHeader& header) {
  return header.dateText.empty() ? StampDateText(header.written) : header.dateText.str();
}

std::array<uint8_t, kSquishMessageHeaderSize> EncodeSquishMessageHeader(const MessageHeader& header) {
  std::array<uint8_t, kSquishMessageHeaderSize> bytes{};
  uint8_t* b = bytes.data();
  PutU32(b, header.attribute);
  PutText(b + 4, header.from);
  PutText(b + 40, header.to);
  PutText(b + 76, header.subject);
  PutAddress(b + 148, header.origin);
  PutAddress(b + 156, header.destination);
  PutStamp(b + 164, header.written);
  PutStamp(b + 168, header.arrived);
  PutU16(b + 172, static_cast<uint16_t>(header.utcOffset));
  PutU32(b + 174, header.replyTo);
  // Nine links of four bytes fill 178 to 213, right up to the identifier at 214.
  for (int i = 0; i < 9; ++i) PutU32(b + 178 + 4 * i, header.replies[i]);
  PutU32(b + 214, header.uid);
  PutText(b + 218, HeaderDateText(header));
  return bytes;
}

std::array<uint8_t, kMsgFileHeaderSize> EncodeMsgFileHeader(const MessageHeader& header) {
  std::array<uint8_t, kMsgFileHeaderSize> bytes{};
  uint8_t* b = bytes.data();
  uint16_t point = header.origin.point;
  PutText(b, header.from);
  PutText(b + 36, header.to);
  PutText(b + 72, header.subject);
  PutText(b + 144, HeaderDateText(header));
  PutU16(b + 164, point);
  PutU16(b + 166, header.destination.node);
  PutU16(b + 168, header.origin.node);
  // A point of 7 is stored as 0xFFF8. The cast is needed because ~ works on a promoted int.
  PutU16(b + 170, point != 0 ? static_cast<uint16_t>(~point) : 0);
  PutU16(b + 172, header.origin.net);
  PutU16(b + 174, header.destination.net);
  PutStamp(b + 176, header.written);
  PutStamp(b + 180, header.arrived);
  // Only the low 16 bits fit: 0x00010100 is stored as 0x0100, and kAttrUidValid is lost.
  PutU16(b + 186, static_cast<uint16_t>(header.attribute));
  return bytes;
}

std::string ZonePointLines(const MessageHeader& header, uint16_t defaultZone) {
  const NetAddress& from = header.origin;
  const NetAddress& to = header.destination;
  std::string lines;
  // Six numbers of up to five digits make an INTL line of at most 42 characters, so nothing is cut
  // off.
  char line[80];
  if (to.zone != defaultZone || from.zone != defaultZone) {
    std::snprintf(line, sizeof line, "\x01INTL %u:%u/%u %u:%u/%u\r", to.zone, to.net, to.node,
                  from.zone, from.net, from.node);
    lines += line;
  }
  if (from.point != 0) {
    std::snprintf(line, sizeof line, "\x01" "FMPT %u\r", from.point);
    lines += line;
  }
  if (to.point != 0) {
    std::snprintf(line, sizeof line, "\x01TOPT %u\r", to.point);
    lines += line;
  }
  return lines;
}

std::string KludgeLines(std::string_view control) {
  control = control.substr(0, control.find('\0'));
  std::string lines;
  size_t start = 0;
  while (start < control.size()) {
    // Searching from start + 1 skips the item's own 0x01. Two 0x01 in a row give an empty item,
    // which is dropped below.
    size_t end = control.find('\x01', start + 1);
    if (end == std::string_view::npos) end = control.size();
    std::string_view item = control.substr(start, end - start);
    if (!item.empty() && item.front() == '\x01') item.remove_prefix(1);
    if (!item.empty()) {
      if (item.substr(0, 5) != "AREA:") lines += '\x01';
      lines.append(item);
      lines += '\r';
    }
    start = end;
  }
  return lines;
}
