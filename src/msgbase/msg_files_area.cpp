// *.MSG areas: a directory with one file "<n>.msg" per message.
//
// A new message is written whole into an unnamed file of the area, flushed, and only then linked
// to its number; the link fails when the number exists, so a number another program took
// meanwhile is skipped, as exclusive creation would. A tosser that scans for *.msg never sees a
// message half written, and a run killed on the way leaves nothing behind. Where the file system
// has no unnamed files, the message is written into the temporary file "zalvaris-<pid>.tmp" of
// the area instead, which is removed once the message has its number, and always when the message
// is closed; one left by a killed run is removed by the next run that opens the area, once its
// writer is no longer alive.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "msgbase/area_formats.h"
#include "msgbase/msgid_serial.h"
#include "util/files/file_replacement.h"
#include "util/files/positioned_io.h"
#include "util/files/temp_file_names.h"
#include "util/files/unnamed_file.h"
#include "util/text/text.h"

namespace {

std::string InArea(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.back() != '/') path += '/';
  return path.append(name);
}

std::string MessagePath(const std::string& directory, uint32_t number) {
  return InArea(directory, std::to_string(number) + ".msg");
}

enum class EntryKind { kMessage, kOther, kUnknown };

// A message file is a regular file that holds at least a header; a file that went away meanwhile
// is none; one that cannot be looked at is unknown.
EntryKind KindOfEntry(DIR* dir, const char* name) {
  struct stat info {};
  if (fstatat(dirfd(dir), name, &info, 0) != 0) return errno == ENOENT ? EntryKind::kOther : EntryKind::kUnknown;
  bool message = S_ISREG(info.st_mode) && info.st_size >= static_cast<off_t>(kMsgFileHeaderSize);
  return message ? EntryKind::kMessage : EntryKind::kOther;
}

// The highest number among the message files of the directory, clearing away the leftovers of
// killed runs on the way. False when the directory cannot be read whole: the new message could get
// a number below the highest, one that tossers never export.
bool ScanArea(const std::string& directory, uint32_t& highest) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  highest = 0;
  bool whole = true;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    if (IsLeftoverTempFile(kMsgTempStem, entry->d_name)) unlinkat(dirfd(dir), entry->d_name, 0);  // else next time
    uint32_t number = MessageNumberOfName(entry->d_name);
    EntryKind kind = number > highest ? KindOfEntry(dir, entry->d_name) : EntryKind::kOther;
    if (kind == EntryKind::kUnknown) whole = false;
    if (kind == EntryKind::kMessage) highest = number;
    errno = 0;  // readdir tells the end from an error only by errno
  }
  whole = whole && errno == 0;
  closedir(dir);
  return whole;
}

// Raises highest to the highest serial of address at the head of the message file name; false when
// the file cannot be read. A file that went away meanwhile or is no regular file holds none.
bool ScanMessageHead(int dirFd, const char* name, std::string_view address, std::string& head, uint32_t& highest) {
  int fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat info {};
  bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  int64_t n = regular ? ReadUpToAt(fd, 0, head.data(), head.size()) : 0;
  close(fd);
  if (n < 0) return false;
  if (n > static_cast<int64_t>(kMsgFileHeaderSize)) {
    std::string_view text(head.data() + kMsgFileHeaderSize, static_cast<size_t>(n) - kMsgFileHeaderSize);
    highest = HighestSerialIn(text, address, highest);
  }
  return true;
}

bool LinkMessage(const MsgMessage& message, const std::string& path) {
  if (message.tempPath.empty()) return NameUnnamedFile(message.fd, path);
  return link(message.tempPath.c_str(), path.c_str()) == 0;
}

}  // namespace

uint32_t MessageNumberOfName(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == 0 || dot == std::string_view::npos || !EqualsUpper(name.substr(dot), ".MSG")) return 0;
  uint64_t number = 0;
  for (char c : name.substr(0, dot)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + static_cast<uint64_t>(c - '0');
    if (number > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(number);
}

bool MsgFilesOpen(MsgArea& area) { return ScanArea(area.path, area.highestNumber); }

std::unique_ptr<MsgMessage> MsgFilesCreate(MsgArea& area) {
  uint32_t highest = 0;
  if (!ScanArea(area.path, highest) || highest == UINT32_MAX) return nullptr;
  uint32_t number = highest + 1;
  // 1.msg of an echo area belongs to the tossers' high-water mark.
  if ((area.type & kAreaTypeEcho) != 0 && number == 1) number = 2;
  auto message = std::make_unique<MsgMessage>();
  message->fd = OpenUnnamedFile(area.path, 0644);
  if (message->fd < 0 && UnnamedFilesUnsupported(errno)) {
    std::string temp = InArea(area.path, TempFileName(kMsgTempStem, getpid()));
    message->fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (message->fd >= 0) message->tempPath = temp;
  }
  if (message->fd < 0) return nullptr;
  message->area = &area;
  message->number = number;
  area.highestNumber = number;
  return message;
}

std::optional<uint32_t> MsgFilesHighestSerial(const MsgArea& area, std::string_view address) {
  DIR* dir = opendir(area.path.c_str());
  if (dir == nullptr) return std::nullopt;
  std::string head(kMsgFileHeaderSize + kMsgFileKludgeScanLimit, '\0');
  uint32_t highest = 0;
  bool whole = true;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    if (MessageNumberOfName(entry->d_name) != 0) {
      whole = ScanMessageHead(dirfd(dir), entry->d_name, address, head, highest) && whole;
    }
    errno = 0;  // readdir tells the end from an error only by errno
  }
  whole = whole && errno == 0;
  closedir(dir);
  if (!whole) return std::nullopt;
  return highest;
}

// The message's bytes, built once (its MSGID does not depend on its number), reach the disk
// before the file gets a name.
bool MsgFilesWrite(MsgMessage& message, const MessageHeader& header, std::string_view text,
                   const ControlInfoBuilder& control) {
  MsgArea& area = *message.area;
  std::optional<std::string> info = control(area);
  if (!info) return false;
  auto head = EncodeMsgFileHeader(header);
  std::string bytes(reinterpret_cast<const char*>(head.data()), head.size());
  bytes += ZonePointLines(header, area.defaultZone);
  bytes += KludgeLines(*info);
  bytes += text;
  if (!WriteAllAt(message.fd, 0, bytes.data(), bytes.size()) || fsync(message.fd) != 0) return false;
  for (uint32_t number = message.number; number != 0; ++number) {
    std::string path = MessagePath(area.path, number);
    if (LinkMessage(message, path)) {
      message.number = number;
      area.highestNumber = number;
      MsgFilesDropTemp(message);
      return SyncDirectoryOf(path);
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool MsgFilesClose(MsgMessage& message) {
  bool closed = close(message.fd) == 0;
  message.fd = -1;
  MsgFilesDropTemp(message);
  return closed && message.written;
}

void MsgFilesDropTemp(MsgMessage& message) {
  if (message.tempPath.empty()) return;
  // A name the system refuses to remove now stays until the next run clears it away.
  unlink(message.tempPath.c_str());
  message.tempPath.clear();
}
