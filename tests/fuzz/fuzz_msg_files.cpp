// A *.MSG area written by other software through the kit's open, highest number and create
// operations. The kit reads nothing of a message file but its name, its kind and its size, so the
// input describes the area's entries, one per line: "f<size> <name>" for a file of that many
// bytes, "d <name>" for a directory; a line "echo" makes it an echo area.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "msg_post.h"
#include "msgbase/area_formats.h"
#include "msgbase/msg_kit.h"
#include "util/files/temp_file_names.h"
#include "util/text/text.h"

namespace {

constexpr size_t kMaxEntries = 64;
constexpr long kMaxFileSize = 4096;

bool UsableName(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

struct Area {
  int type = kAreaTypeMsgFiles;
  std::set<std::string> names;               // every entry, files and directories
  std::map<std::string, std::string> files;  // name -> bytes, as the other program wrote them
};

Area WriteArea(std::string_view input, const std::string& directory) {
  Area area;
  size_t entries = 0;
  while (!input.empty() && entries < kMaxEntries) {
    size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    ++entries;
    if (line == "echo") area.type |= kAreaTypeEcho;
    size_t blank = line.find(' ');
    if (line.size() < 2 || blank == std::string_view::npos) continue;
    std::string name(line.substr(blank + 1));
    if (!UsableName(name) || area.names.count(name) != 0) continue;
    if (line[0] == 'd') {
      mkdir((directory + "/" + name).c_str(), 0755);
      area.names.insert(name);
    } else if (line[0] == 'f') {
      long size = std::min(std::max(DecimalPrefix(line.substr(1, blank - 1)), 0L), kMaxFileSize);
      std::string bytes(static_cast<size_t>(size), 'x');
      PutFile(directory + "/" + name, bytes);
      area.files[name] = bytes;
      area.names.insert(name);
    }
  }
  return area;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MsgKit kit = MsgKitStart({0, 2, 0});
  const std::string& directory = ScratchDirectory();
  EmptyDirectory(directory);
  Area before = WriteArea(std::string_view(reinterpret_cast<const char*>(data), size), directory);

  auto area = MsgOpenArea(kit, directory, kOpenExistingArea, before.type);
  FUZZ_CHECK(area != nullptr);
  uint32_t highest = MsgHighestNumber(*area);
  uint32_t number = 0;
  bool posted = PostOneMessage(*area, number);
  FUZZ_CHECK(MsgCloseArea(std::move(area)));

  // No message of the other program is overwritten or lost. Names of the kit's own temporary
  // files are the kit's: one whose writer has ended is a leftover that the kit clears away.
  for (const auto& [name, bytes] : before.files) {
    if (TempFileWriter(kMsgTempStem, name) == 0) FUZZ_CHECK(FileBytes(directory + "/" + name) == bytes);
  }
  if (!posted) return 0;
  FUZZ_CHECK(number > highest);
  FUZZ_CHECK(before.names.count(std::to_string(number) + ".msg") == 0);
  auto reopened = MsgOpenArea(kit, directory, kOpenExistingArea, before.type);
  FUZZ_CHECK(reopened != nullptr);
  FUZZ_CHECK(MsgHighestNumber(*reopened) >= number);
  return 0;
}
