// Squish areas: messages in frames of <base>.sqd, one index record per message in <base>.sqi.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/area_formats.h"
#include "msgbase/byte_order.h"
#include "msgbase/file_io.h"
#include "msgbase/msgid_serial.h"
#include "msgbase/squish_format.h"
#include "util/files/positioned_io.h"

namespace {

// The base as read under the lock: the header bytes (kept whole so that fields we do not manage
// are written back as found) and what they say.
struct SquishState {
  uint8_t headerBytes[kSquishBaseHeaderSize] = {};
  SquishBaseHeader header;
};

bool ReadFrameHeader(int fd, uint32_t offset, SquishFrameHeader& frame) {
  uint8_t bytes[kSquishFrameHeaderSize];
  if (!ReadExactAt(fd, offset, bytes, sizeof bytes)) return false;
  frame = DecodeFrameHeader(bytes);
  return true;
}

// The index must hold a record for every message, each pointing into the data, with rising
// identifiers from 1 up to below the header's next identifier (0 names no message); the last one
// must be the last frame.
bool IndexConsistent(int indexFd, const SquishBaseHeader& header) {
  uint64_t needed = uint64_t{header.messageCount} * kSquishIndexRecordSize;
  int64_t size = FileSize(indexFd);
  if (size < 0 || static_cast<uint64_t>(size) < needed) return false;
  std::vector<uint8_t> bytes(needed);
  if (needed > 0 && !ReadExactAt(indexFd, 0, bytes.data(), bytes.size())) return false;
  uint32_t previousUid = 0;
  SquishIndexRecord record;
  for (uint32_t i = 0; i < header.messageCount; ++i) {
    record = DecodeIndexRecord(bytes.data() + i * kSquishIndexRecordSize);
    if (record.frameOffset < kSquishBaseHeaderSize || record.frameOffset >= header.endOfData) {
      return false;
    }
    if (record.uid <= previousUid) return false;
    previousUid = record.uid;
  }
  if (header.messageCount == 0) return true;
  return record.frameOffset == header.lastFrame && record.uid < header.nextUid;
}

// The ends of the message chain must be sound frames inside the data.
bool ChainEndsConsistent(int dataFd, const SquishBaseHeader& header) {
  if (header.messageCount == 0) return true;
  SquishFrameHeader first;
  SquishFrameHeader last;
  return ReadFrameHeader(dataFd, header.firstFrame, first) &&
         ReadFrameHeader(dataFd, header.lastFrame, last) &&
         FrameConsistent(first, header.firstFrame, header.endOfData) &&
         FrameConsistent(last, header.lastFrame, header.endOfData) && first.previous == 0;
}

bool ReadState(const MsgArea& area, SquishState& state) {
  int64_t dataSize = FileSize(area.dataFd);
  if (dataSize < static_cast<int64_t>(kSquishBaseHeaderSize)) return false;
  if (!ReadExactAt(area.dataFd, 0, state.headerBytes, kSquishBaseHeaderSize)) return false;
  state.header = DecodeBaseHeader(state.headerBytes);
  return BaseHeaderConsistent(state.header, static_cast<uint64_t>(dataSize)) &&
         IndexConsistent(area.indexFd, state.header) &&
         ChainEndsConsistent(area.dataFd, state.header);
}

// Reads the base under the lock, so that another program's append is never seen half done.
bool ReadStateLocked(const MsgArea& area, SquishState& state) {
  if (!LockByteZero(area.dataFd, kSquishLockWaitMilliseconds)) return false;
  bool ok = ReadState(area, state);
  UnlockByteZero(area.dataFd);
  return ok;
}

// The new message's frame at offset, behind the old last frame.
bool WriteFrame(int dataFd, uint32_t offset, uint32_t previous, const MessageHeader& stored,
                std::string_view control, std::string_view text) {
  SquishFrameHeader frame;
  frame.previous = previous;
  frame.messageLength = static_cast<uint32_t>(kSquishMessageHeaderSize + control.size() + text.size());
  frame.frameLength = frame.messageLength;
  frame.controlLength = static_cast<uint32_t>(control.size());
  auto frameBytes = EncodeFrameHeader(frame);
  auto headerBytes = EncodeSquishMessageHeader(stored);
  std::string bytes(frameBytes.begin(), frameBytes.end());
  bytes.append(headerBytes.begin(), headerBytes.end());
  bytes.append(control);
  bytes.append(text);
  return WriteAllAt(dataFd, offset, bytes.data(), bytes.size());
}

// The index record of the message that becomes number count + 1.
bool WriteIndexRecord(int indexFd, uint32_t count, uint32_t offset, const MessageHeader& stored) {
  SquishIndexRecord record{offset, stored.uid, RecipientHash(stored.to)};
  if ((stored.attribute & kAttrRead) != 0) record.hash |= 0x80000000u;
  auto indexBytes = EncodeIndexRecord(record);
  return WriteAllAt(indexFd, uint64_t{count} * kSquishIndexRecordSize, indexBytes.data(), indexBytes.size());
}

// Appends one message to a base read under the lock. What needs new room, the frame and the index
// record, is written and flushed first; then the old last frame is linked to the new one, and the
// header, written last, makes the message count. A run stopped before the header leaves only
// bytes behind the end of data, and at worst the old last frame pointing at the end of the data,
// where the next append puts its frame; readers go by the header and pass over both.
bool AppendMessage(MsgArea& area, SquishState& state, const MessageHeader& header,
                   std::string_view text, std::string_view control, uint32_t& number) {
  SquishBaseHeader base = state.header;
  uint64_t messageLength = kSquishMessageHeaderSize + control.size() + text.size();
  uint64_t newEnd = uint64_t{base.endOfData} + kSquishFrameHeaderSize + messageLength;
  if (newEnd > UINT32_MAX || base.nextUid == UINT32_MAX) return false;
  uint32_t offset = base.endOfData;
  MessageHeader stored = header;
  stored.attribute |= kAttrUidValid;
  stored.uid = base.nextUid;
  if (!WriteFrame(area.dataFd, offset, base.lastFrame, stored, control, text) ||
      !WriteIndexRecord(area.indexFd, base.messageCount, offset, stored) || fsync(area.indexFd) != 0 ||
      fsync(area.dataFd) != 0) {
    return false;
  }

  uint8_t link[4];
  PutU32(link, offset);
  if (base.lastFrame != 0 && !WriteAllAt(area.dataFd, base.lastFrame + 4, link, 4)) return false;
  base.messageCount += 1;
  base.highestNumber = base.messageCount;
  base.nextUid += 1;
  if (base.firstFrame == 0) base.firstFrame = offset;
  base.lastFrame = offset;
  base.endOfData = static_cast<uint32_t>(newEnd);
  EncodeBaseHeaderInto(base, state.headerBytes);
  if (!WriteAllAt(area.dataFd, 0, state.headerBytes, kSquishBaseHeaderSize)) return false;
  if (fsync(area.dataFd) != 0) return false;
  number = base.messageCount;
  return true;
}

// Everything of an append that must see the base unchanged by others: the base as it is, the
// control information with its MSGID serial (so two programs posting at the same moment never
// send the same serial), and the writes.
bool AppendUnderLock(MsgArea& area, const MessageHeader& header, std::string_view text,
                     const ControlInfoBuilder& control, uint32_t& number) {
  SquishState state;
  if (!ReadState(area, state)) return false;
  area.highestNumber = state.header.messageCount;
  std::optional<std::string> info = control(area);
  if (!info || !AppendMessage(area, state, header, text, *info, number)) return false;
  area.highestNumber = number;
  return true;
}

}  // namespace

bool SquishOpen(MsgArea& area) {
  std::string data = area.path + ".sqd";
  std::string index = area.path + ".sqi";
  area.dataFd = open(data.c_str(), O_RDWR | O_CLOEXEC);
  area.indexFd = open(index.c_str(), O_RDWR | O_CLOEXEC);
  if (area.dataFd < 0 || area.indexFd < 0) return false;
  SquishState state;
  if (!ReadStateLocked(area, state)) return false;
  area.highestNumber = state.header.messageCount;
  return true;
}

std::unique_ptr<MsgMessage> SquishCreate(MsgArea& area) {
  SquishState state;
  if (!ReadStateLocked(area, state)) return nullptr;
  auto message = std::make_unique<MsgMessage>();
  message->area = &area;
  return message;
}

std::optional<uint32_t> SquishUid(MsgArea& area, uint32_t number) {
  if (number == 0 || number > area.highestNumber) return 0;
  uint8_t bytes[kSquishIndexRecordSize];
  uint64_t offset = uint64_t{number - 1} * kSquishIndexRecordSize;
  if (!ReadExactAt(area.indexFd, offset, bytes, sizeof bytes)) return std::nullopt;
  return DecodeIndexRecord(bytes).uid;
}

std::optional<uint32_t> SquishHighestSerial(MsgArea& area, std::string_view address) {
  uint64_t indexSize = uint64_t{area.highestNumber} * kSquishIndexRecordSize;
  std::vector<uint8_t> index(indexSize);
  if (indexSize > 0 && !ReadExactAt(area.indexFd, 0, index.data(), index.size())) return std::nullopt;
  int64_t dataSize = FileSize(area.dataFd);
  if (dataSize < 0) return std::nullopt;
  uint32_t dataEnd = static_cast<uint32_t>(std::min<int64_t>(dataSize, UINT32_MAX));
  uint32_t highest = 0;
  std::vector<char> control;
  for (uint64_t at = 0; at < indexSize; at += kSquishIndexRecordSize) {
    uint32_t offset = DecodeIndexRecord(index.data() + at).frameOffset;
    SquishFrameHeader frame;
    if (!ReadFrameHeader(area.dataFd, offset, frame)) return std::nullopt;
    // A frame that is no sound message holds no control information to trust.
    if (!FrameConsistent(frame, offset, dataEnd) ||
        frame.messageLength < kSquishMessageHeaderSize + uint64_t{frame.controlLength}) {
      continue;
    }
    control.resize(std::min<uint32_t>(frame.controlLength, kSquishControlScanLimit));
    uint64_t controlAt = uint64_t{offset} + kSquishFrameHeaderSize + kSquishMessageHeaderSize;
    if (!control.empty() && !ReadExactAt(area.dataFd, controlAt, control.data(), control.size())) return std::nullopt;
    highest = HighestSerialIn(std::string_view(control.data(), control.size()), address, highest);
  }
  return highest;
}

bool SquishWrite(MsgMessage& message, const MessageHeader& header, std::string_view text,
                 const ControlInfoBuilder& control) {
  MsgArea& area = *message.area;
  if (!LockByteZero(area.dataFd, kSquishLockWaitMilliseconds)) return false;
  bool ok = AppendUnderLock(area, header, text, control, message.number);
  UnlockByteZero(area.dataFd);
  return ok;
}
