// *.MSG areas: a directory with one file "<n>.msg" per message.
//
// A new message is written whole into the temporary file "zalvaris-<pid>.tmp" of the area,
// flushed, and only then linked to its number; link() fails when the number exists, so a number
// another program took meanwhile is skipped, as exclusive creation would, and the message is
// rewritten with the next number (its MSGID carries the number). A tosser that scans for *.msg
// never sees a message half written. The temporary name is removed once the message has its
// number, and always when the message is closed; one left by a killed run is removed by the next
// run that opens the area, once its writer is no longer alive.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "msgbase/area_formats.h"
#include "util/file_replacement.h"
#include "util/positioned_io.h"
#include "util/temp_file_names.h"
#include "util/text.h"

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

// The message's bytes as the temporary file's whole content, on the disk.
bool FillTemp(int fd, const std::string& bytes) {
  return WriteAllAt(fd, 0, bytes.data(), bytes.size()) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
         fsync(fd) == 0;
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
  std::string temp = InArea(area.path, TempFileName(kMsgTempStem, getpid()));
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  auto message = std::make_unique<MsgMessage>();
  message->area = &area;
  message->number = number;
  message->tempPath = temp;
  message->fd = fd;
  area.highestNumber = number;
  return message;
}

bool MsgFilesWrite(MsgMessage& message, const MessageHeader& header, std::string_view text,
                   const ControlInfoBuilder& control) {
  MsgArea& area = *message.area;
  auto head = EncodeMsgFileHeader(header);
  std::string opening(reinterpret_cast<const char*>(head.data()), head.size());
  opening += ZonePointLines(header, area.defaultZone);
  for (uint32_t number = message.number; number != 0; ++number) {
    area.highestNumber = number;
    std::optional<std::string> info = control(area);
    if (!info) return false;
    if (!FillTemp(message.fd, opening + KludgeLines(*info) + std::string(text))) return false;
    std::string path = MessagePath(area.path, number);
    if (link(message.tempPath.c_str(), path.c_str()) == 0) {
      message.number = number;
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
