// The records of a Squish base: the 256-byte base header at the start of .sqd, the 28-byte frame
// header before each message, the 12-byte index record in .sqi, the recipient hash, and the
// consistency rules a base must meet before we read from it or append to it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr uint32_t kSquishBaseHeaderSize = 256;
inline constexpr uint16_t kSquishFrameHeaderSize = 28;
inline constexpr uint32_t kSquishIndexRecordSize = 12;
inline constexpr uint32_t kSquishFrameId = 0xAFAE4453;
inline constexpr uint16_t kFrameNormal = 0;

struct SquishBaseHeader {
  uint16_t headerLength = kSquishBaseHeaderSize;
  uint32_t messageCount = 0;
  uint32_t highestNumber = 0;
  uint32_t nextUid = 1;
  uint32_t firstFrame = 0;
  uint32_t lastFrame = 0;
  uint32_t firstFreeFrame = 0;
  uint32_t lastFreeFrame = 0;
  uint32_t endOfData = kSquishBaseHeaderSize;
  uint16_t frameHeaderSize = kSquishFrameHeaderSize;
};

struct SquishFrameHeader {
  uint32_t id = kSquishFrameId;
  uint32_t next = 0;
  uint32_t previous = 0;
  uint32_t frameLength = 0;
  uint32_t messageLength = 0;
  uint32_t controlLength = 0;
  uint16_t frameType = kFrameNormal;
};

struct SquishIndexRecord {
  uint32_t frameOffset = 0;
  uint32_t uid = 0;
  uint32_t hash = 0;
};

// Reads the fields we use from the first 256 bytes of .sqd.
SquishBaseHeader DecodeBaseHeader(const uint8_t* bytes);
// Writes our fields into a copy of the header as read, so that fields we do not manage (trim
// counts, high-water mark, base name, limits) stay as found.
void EncodeBaseHeaderInto(const SquishBaseHeader& header, uint8_t* bytes);

std::array<uint8_t, kSquishFrameHeaderSize> EncodeFrameHeader(const SquishFrameHeader& frame);
SquishFrameHeader DecodeFrameHeader(const uint8_t* bytes);

std::array<uint8_t, kSquishIndexRecordSize> EncodeIndexRecord(const SquishIndexRecord& record);
SquishIndexRecord DecodeIndexRecord(const uint8_t* bytes);

// The hash of a recipient name (up to its NUL), in bits 0-30; "All" gives 0x682C.
uint32_t RecipientHash(std::string_view name);

// True when the base header is consistent with a data file of dataFileSize bytes.
bool BaseHeaderConsistent(const SquishBaseHeader& header, uint64_t dataFileSize);

// True when frame is a sound message frame at offset inside a base that ends at endOfData.
bool FrameConsistent(const SquishFrameHeader& frame, uint32_t offset, uint32_t endOfData);
