// A reader of Squish message bases for the tests only, written from the published layout and
// sharing nothing with the program's own message-base kit: it reads a base the way another
// program would and reports everything it finds, plus the empty base that the tests create.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace squish_reader {

struct Message {
  uint32_t frameOffset = 0;
  uint32_t next = 0;
  uint32_t previous = 0;
  uint32_t frameLength = 0;
  uint32_t messageLength = 0;
  uint16_t frameType = 0;
  uint32_t attribute = 0;
  std::string from, to, subject;
  uint16_t origin[4] = {};       // zone, net, node, point
  uint16_t destination[4] = {};
  uint16_t writtenDate = 0, writtenTime = 0, arrivedDate = 0, arrivedTime = 0;
  uint32_t uid = 0;
  std::string dateText;
  std::string control;  // exactly as stored
  std::string text;     // exactly as stored
};

struct IndexEntry {
  uint32_t offset = 0;
  uint32_t uid = 0;
  uint32_t hash = 0;
};

struct Base {
  std::string problem;  // empty when the base reads cleanly
  uint32_t count = 0, highest = 0, nextUid = 0;
  uint32_t firstFrame = 0, lastFrame = 0, endOfData = 0;
  std::vector<Message> messages;  // by following the chain from the first frame
  std::vector<IndexEntry> index;  // the first `count` records
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t Le(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// A NUL-terminated name inside a fixed field.
inline std::string Name(const std::string& bytes, size_t at, size_t width) {
  std::string field = bytes.substr(at, width);
  return field.substr(0, field.find('\0'));
}

inline Base Read(const std::string& basePath) {
  Base base;
  std::string sqd = Slurp(basePath + ".sqd");
  std::string sqi = Slurp(basePath + ".sqi");
  if (sqd.size() < 256) {
    base.problem = "data file shorter than its header";
    return base;
  }
  if (Le(sqd, 0, 2) != 256 || Le(sqd, 130, 2) != 28) {
    base.problem = "header or frame header size";
    return base;
  }
  base.count = Le(sqd, 4, 4);
  base.highest = Le(sqd, 8, 4);
  base.nextUid = Le(sqd, 20, 4);
  base.firstFrame = Le(sqd, 104, 4);
  base.lastFrame = Le(sqd, 108, 4);
  base.endOfData = Le(sqd, 120, 4);
  if (base.count != base.highest) base.problem = "count and highest differ";
  if (base.endOfData > sqd.size()) base.problem = "end of data beyond the file";
  if (sqi.size() < size_t{base.count} * 12) base.problem = "index shorter than the count";
  if (!base.problem.empty()) return base;

  for (uint32_t i = 0; i < base.count; ++i)
    base.index.push_back({Le(sqi, i * 12, 4), Le(sqi, i * 12 + 4, 4), Le(sqi, i * 12 + 8, 4)});

  uint32_t offset = base.firstFrame;
  uint32_t previous = 0;
  for (uint32_t i = 0; i < base.count; ++i) {
    if (offset == 0 || size_t{offset} + 28 + 238 > base.endOfData) {
      base.problem = "chain ends early or leaves the data";
      return base;
    }
    Message m;
    m.frameOffset = offset;
    if (Le(sqd, offset, 4) != 0xAFAE4453) {
      base.problem = "frame id";
      return base;
    }
    m.next = Le(sqd, offset + 4, 4);
    m.previous = Le(sqd, offset + 8, 4);
    m.frameLength = Le(sqd, offset + 12, 4);
    m.messageLength = Le(sqd, offset + 16, 4);
    uint32_t controlLength = Le(sqd, offset + 20, 4);
    m.frameType = static_cast<uint16_t>(Le(sqd, offset + 24, 2));
    if (m.previous != previous || size_t{offset} + 28 + m.frameLength > base.endOfData ||
        m.messageLength > m.frameLength || 238 + controlLength > m.messageLength) {
      base.problem = "frame links or lengths";
      return base;
    }
    size_t h = offset + 28;
    m.attribute = Le(sqd, h, 4);
    m.from = Name(sqd, h + 4, 36);
    m.to = Name(sqd, h + 40, 36);
    m.subject = Name(sqd, h + 76, 72);
    for (int k = 0; k < 4; ++k) {
      m.origin[k] = static_cast<uint16_t>(Le(sqd, h + 148 + 2 * k, 2));
      m.destination[k] = static_cast<uint16_t>(Le(sqd, h + 156 + 2 * k, 2));
    }
    m.writtenDate = static_cast<uint16_t>(Le(sqd, h + 164, 2));
    m.writtenTime = static_cast<uint16_t>(Le(sqd, h + 166, 2));
    m.arrivedDate = static_cast<uint16_t>(Le(sqd, h + 168, 2));
    m.arrivedTime = static_cast<uint16_t>(Le(sqd, h + 170, 2));
    m.uid = Le(sqd, h + 214, 4);
    m.dateText = Name(sqd, h + 218, 20);
    m.control = sqd.substr(h + 238, controlLength);
    m.text = sqd.substr(h + 238 + controlLength, m.messageLength - 238 - controlLength);
    if (base.index[i].offset != offset) {
      base.problem = "index and chain disagree";
      return base;
    }
    base.messages.push_back(m);
    previous = offset;
    offset = m.next;
  }
  // The last frame links to nothing, or to the end of the data: a writer stopped between linking
  // its new frame and counting it in the header, and the next append puts its frame there.
  if (base.count > 0 && ((offset != 0 && offset != base.endOfData) || previous != base.lastFrame))
    base.problem = "chain end";
  return base;
}

// The recipient hash as the format describes it, for comparing with the index.
inline uint32_t NameHash(const std::string& name) {
  uint32_t hash = 0;
  for (unsigned char c : name) {
    if (c == 0) break;
    hash = (hash << 4) + static_cast<uint32_t>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    uint32_t top = hash & 0xF0000000u;
    if (top) hash |= top | (top >> 24);
  }
  return hash & 0x7FFFFFFFu;
}

// Deletes the newest message of a sound base as a message reader may: the chain and the counters
// end at the message before it, the data and the index lose its frame and its record. The next
// identifier stays.
inline void DeleteNewest(const std::string& basePath) {
  Base base = Read(basePath);
  if (!base.problem.empty() || base.messages.empty()) return;
  std::string sqd = Slurp(basePath + ".sqd");
  std::string sqi = Slurp(basePath + ".sqi");
  auto put = [&sqd](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) sqd[at + i] = static_cast<char>(value >> (8 * i));
  };
  const Message& newest = base.messages.back();
  put(4, base.count - 1);
  put(8, base.count - 1);
  put(newest.previous == 0 ? 104 : newest.previous + 4, 0);  // the first frame, or the link to it
  put(108, newest.previous);
  put(120, newest.frameOffset);
  sqd.resize(newest.frameOffset);
  sqi.resize(size_t{base.count - 1} * 12);
  std::ofstream(basePath + ".sqd", std::ios::binary | std::ios::trunc) << sqd;
  std::ofstream(basePath + ".sqi", std::ios::binary | std::ios::trunc) << sqi;
}

// The 256 bytes of an empty base: no messages, next identifier 1, end of data 256.
inline std::string EmptyBaseHeader() {
  std::string header(256, '\0');
  header[0] = '\x00';
  header[1] = '\x01';     // 256
  header[20] = 1;         // next identifier
  header[120 + 1] = 1;    // end of data 256
  header[130] = 28;       // frame header size
  return header;
}

}  // namespace squish_reader
