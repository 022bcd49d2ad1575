/*
 * Translates between the raw bytes of a Squish base and plain structs, and judges whether decoded
 * values fit together. Encoders and decoders address fields by fixed offsets, so the two halves of
 * a pair must change together. Decoding rejects nothing; the two consistency functions do that as
 * a separate step.
 */
#include "msgbase/squish_format.h"

#include "msgbase/byte_order.h"

// b must offer at least 132 bytes, since the last field is the 16-bit one at 130.
SquishBaseHeader DecodeBaseHeader(const uint8_t* b) {
  SquishBaseHeader header;
  header.headerLength = GetU16(b);
  header.messageCount = GetU32(b + 4);
  header.highestNumber = GetU32(b + 8);
  header.nextUid = GetU32(b + 20);
  header.firstFrame = GetU32(b + 104);
  header.lastFrame = GetU32(b + 108);
  header.firstFreeFrame = GetU32(b + 112);
  header.lastFreeFrame = GetU32(b + 116);
  header.endOfData = GetU32(b + 120);
  header.frameHeaderSize = GetU16(b + 130);
  return header;
}

void EncodeBaseHeaderInto(const SquishBaseHeader& header, uint8_t* b) {
  PutU16(b, header.headerLength);
  PutU32(b + 4, header.messageCount);
  PutU32(b + 8, header.highestNumber);
  PutU32(b + 20, header.nextUid);
  PutU32(b + 104, header.firstFrame);
  PutU32(b + 108, header.lastFrame);
  PutU32(b + 112, header.firstFreeFrame);
  PutU32(b + 116, header.lastFreeFrame);
  PutU32(b + 120, header.endOfData);
  PutU16(b + 130, header.frameHeaderSize);
}

std::array<uint8_t, kSquishFrameHeaderSize> EncodeFrameHeader(const SquishFrameHeader& frame) {
  // Zero-filled because no field covers bytes 26 and 27.
  std::array<uint8_t, kSquishFrameHeaderSize> bytes{};
  uint8_t* b = bytes.data();
  PutU32(b, frame.id);
  PutU32(b + 4, frame.next);
  PutU32(b + 8, frame.previous);
  PutU32(b + 12, frame.frameLength);
  PutU32(b + 16, frame.messageLength);
  PutU32(b + 20, frame.controlLength);
  PutU16(b + 24, frame.frameType);
  return bytes;
}

SquishFrameHeader DecodeFrameHeader(const uint8_t* b) {
  SquishFrameHeader frame;
  frame.id = GetU32(b);
  frame.next = GetU32(b + 4);
  frame.previous = GetU32(b + 8);
  frame.frameLength = GetU32(b + 12);
  frame.messageLength = GetU32(b + 16);
  frame.controlLength = GetU32(b + 20);
  frame.frameType = GetU16(b + 24);
  return frame;
}

std::array<uint8_t, kSquishIndexRecordSize> EncodeIndexRecord(const SquishIndexRecord& record) {
  std::array<uint8_t, kSquishIndexRecordSize> bytes{};
  PutU32(bytes.data(), record.frameOffset);
  PutU32(bytes.data() + 4, record.uid);
  PutU32(bytes.data() + 8, record.hash);
  return bytes;
}

SquishIndexRecord DecodeIndexRecord(const uint8_t* b) {
  return {GetU32(b), GetU32(b + 4), GetU32(b + 8)};
}

// "All" runs 0x61, then 0x610 + 0x6C = 0x67C, then 0x67C0 + 0x6C = 0x682C.
uint32_t RecipientHash(std::string_view name) {
  uint32_t h = 0;
  for (char ch : name) {
    if (ch == '\0') break;
    auto c = static_cast<uint8_t>(ch);
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
    h = (h << 4) + c;
    uint32_t g = h & 0xF0000000u;
    // The next shift would push the top four bits out, so they are first ORed into bits 4-7.
    if (g != 0) {
      h |= g >> 24;
      h |= g;
    }
  }
  // Bit 31 stays clear because WriteIndexRecord uses it to mark a read message.
  return h & 0x7FFFFFFFu;
}

bool BaseHeaderConsistent(const SquishBaseHeader& header, uint64_t dataFileSize) {
  if (header.headerLength < kSquishBaseHeaderSize) return false;
  if (header.frameHeaderSize != kSquishFrameHeaderSize) return false;
  if (header.messageCount != header.highestNumber) return false;
  // Identifiers start at 1; a message given 0 could not be told from "no such message".
  if (header.nextUid == 0) return false;
  if (header.endOfData < kSquishBaseHeaderSize || header.endOfData > dataFileSize) return false;
  for (uint32_t offset : {header.firstFrame, header.lastFrame, header.firstFreeFrame,
                          header.lastFreeFrame}) {
    // Offset 0 means no frame; others must lie behind the base header and before the end of data.
    if (offset != 0 && (offset < kSquishBaseHeaderSize || offset >= header.endOfData)) {
      return false;
    }
  }
  // Messages and a message chain come together or not at all.
  bool hasChain = header.firstFrame != 0 && header.lastFrame != 0;
  // With just one end set, both flags are false, so the header is refused whatever its count.
  bool noChain = header.firstFrame == 0 && header.lastFrame == 0;
  return header.messageCount > 0 ? hasChain : noChain;
}

bool FrameConsistent(const SquishFrameHeader& frame, uint32_t offset, uint32_t endOfData) {
  if (frame.id != kSquishFrameId) return false;
  // Summed in 64 bits, since a huge frameLength would wrap in 32 and seem to fit.
  uint64_t end = uint64_t{offset} + kSquishFrameHeaderSize + frame.frameLength;
  if (end > endOfData) return false;
  // This leaves room for the message header unchecked; SquishHighestSerial tests that itself.
  return frame.messageLength <= frame.frameLength && frame.controlLength <= frame.messageLength;
}
