// *.MSG areas: a directory with one file "<n>.msg" per message.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "msgbase/area_formats.h"
#include "util/positioned_io.h"
#include "util/text.h"

namespace {

std::string MessagePath(const std::string& directory, uint32_t number) {
  std::string path = directory;
  if (path.back() != '/') path += '/';
  return path + std::to_string(number) + ".msg";
}

// The highest number among the message files of the directory; files too short to hold a header
// do not count.
bool HighestMessageNumber(const std::string& directory, uint32_t& highest) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  highest = 0;
  while (const dirent* entry = readdir(dir)) {
    uint32_t number = MessageNumberOfName(entry->d_name);
    if (number <= highest) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode) &&
        info.st_size >= static_cast<off_t>(kMsgFileHeaderSize)) {
      highest = number;
    }
  }
  closedir(dir);
  return true;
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

bool MsgFilesOpen(MsgArea& area) {
  return HighestMessageNumber(area.path, area.highestNumber);
}

std::unique_ptr<MsgMessage> MsgFilesCreate(MsgArea& area) {
  uint32_t highest = 0;
  if (!HighestMessageNumber(area.path, highest)) return nullptr;
  uint32_t number = highest + 1;
  // 1.msg of an echo area belongs to the tossers' high-water mark.
  if ((area.type & kAreaTypeEcho) != 0 && number == 1) number = 2;
  // Exclusive creation: when another program took the number meanwhile, the next one is free.
  for (; number != 0; ++number) {
    std::string path = MessagePath(area.path, number);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      auto message = std::make_unique<MsgMessage>();
      message->area = &area;
      message->number = number;
      message->filePath = path;
      message->fd = fd;
      area.highestNumber = number;
      return message;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

bool MsgFilesWrite(MsgMessage& message, const MessageHeader& header, std::string_view text,
                   std::string_view control) {
  auto head = EncodeMsgFileHeader(header);
  std::string bytes(reinterpret_cast<const char*>(head.data()), head.size());
  bytes += ZonePointLines(header, message.area->defaultZone);
  bytes += KludgeLines(control);
  bytes.append(text);
  return WriteAllAt(message.fd, 0, bytes.data(), bytes.size()) && fsync(message.fd) == 0;
}

bool MsgFilesClose(MsgMessage& message) {
  bool ok = close(message.fd) == 0 && message.written;
  message.fd = -1;
  // A reserved number without a complete message must not be left for tossers to export.
  if (!ok) unlink(message.filePath.c_str());
  return ok;
}
