/*
 * Hands out rising serials for an area and keeps the last one in a small record file. TakeSerial
 * opens and locks the record; TakeSerialLocked then reads it, turns to the caller's scan of the
 * area when it holds no valid serial, lets NextSerial choose and writes the choice back. Reading,
 * choosing and writing have to stay under one lock, or two runs could take the same serial.
 */
#include "msgbase/msgid_serial.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "msgbase/file_io.h"
#include "util/files/positioned_io.h"

namespace {

constexpr size_t kSerialDigits = 8;
constexpr size_t kRecordSize = kSerialDigits + 1;
// How long a run waits for another run that is taking a serial of the same area.
constexpr int kRecordLockWaitMilliseconds = 5000;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of the 8 hexadecimal digits at the start of text, when they are there.
std::optional<uint32_t> SerialDigits(std::string_view text) {
  if (text.size() < kSerialDigits) return std::nullopt;
  uint32_t serial = 0;
  for (char c : text.substr(0, kSerialDigits)) {
    int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    // Eight digits of four bits fill the 32 bits exactly, so no digit is shifted out.
    serial = serial << 4 | static_cast<uint32_t>(digit);
  }
  return serial;
}

// The record's bytes as they are now (one more than a record holds, to tell a longer file);
// false when they cannot be read.
bool ReadRecord(int fd, std::string& bytes) {
  char buffer[kRecordSize + 1];
  int64_t n = ReadUpToAt(fd, 0, buffer, sizeof buffer);
  if (n < 0) return false;
  bytes.assign(buffer, static_cast<size_t>(n));
  return true;
}

// Cutting the file after the write removes the tail of a longer, damaged record, which would make
// SerialOfRecord refuse the new one.
bool WriteRecord(int fd, uint32_t serial) {
  std::string record = RecordOfSerial(serial);
  return WriteAllAt(fd, 0, record.data(), record.size()) && ftruncate(fd, static_cast<off_t>(record.size())) == 0 &&
         fsync(fd) == 0;
}

std::optional<uint32_t> TakeSerialLocked(int fd, uint32_t now, const SerialScan& scanArea) {
  std::string bytes;
  if (!ReadRecord(fd, bytes)) return std::nullopt;
  std::optional<uint32_t> last = SerialOfRecord(bytes);
  // A record that TakeSerial has just created is empty and leads here too.
  if (!last) last = scanArea();
  if (!last) return std::nullopt;
  std::optional<uint32_t> serial = NextSerial(now, *last);
  if (!serial || !WriteRecord(fd, *serial)) return std::nullopt;
  return serial;
}

}  // namespace

std::string MsgFilesSerialRecordPath(const std::string& directory) {
  std::string path = directory;
  // The directory must not be empty, because back() needs a character.
  if (path.back() != '/') path += '/';
  return path + "zalvaris.zid";
}

std::string SquishSerialRecordPath(const std::string& base) { return base + ".zid"; }

std::optional<uint32_t> SerialOfRecord(std::string_view bytes) {
  if (bytes.size() != kRecordSize || bytes.back() != '\n') return std::nullopt;
  return SerialDigits(bytes);
}

std::string RecordOfSerial(uint32_t serial) {
  char text[kRecordSize + 1];
  std::snprintf(text, sizeof text, "%08x\n", serial);
  return text;
}

uint32_t HighestSerialIn(std::string_view control, std::string_view address, uint32_t highest) {
  const std::string item = "\x01MSGID: " + std::string(address) + " ";
  for (size_t at = control.find(item); at != std::string_view::npos; at = control.find(item, at + 1)) {
    std::string_view rest = control.substr(at + item.size());
    std::optional<uint32_t> serial = SerialDigits(rest);
    // A ninth hexadecimal digit makes it another number: 000000400 begins with eight valid digits
    // but does not count.
    bool whole = rest.size() == kSerialDigits || (rest.size() > kSerialDigits && HexValue(rest[kSerialDigits]) < 0);
    if (serial && whole && *serial > highest) highest = *serial;
  }
  return highest;
}

std::optional<uint32_t> NextSerial(uint32_t now, uint32_t last) {
  // One above this value would wrap round to 0.
  if (last == UINT32_MAX) return std::nullopt;
  return now > last ? now : last + 1;
}

std::optional<uint32_t> TakeSerial(const std::string& recordPath, uint32_t now, const SerialScan& scanArea) {
  // The file is not truncated on opening, since the old serial has to last until it is read under
  // the lock.
  int fd = open(recordPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::nullopt;
  std::optional<uint32_t> serial;
  if (LockByteZero(fd, kRecordLockWaitMilliseconds)) {
    serial = TakeSerialLocked(fd, now, scanArea);
    UnlockByteZero(fd);
  }
  // When closing fails, the serial is withheld although the record may hold it; the next call then
  // goes on above it.
  if (close(fd) != 0) return std::nullopt;
  return serial;
}
