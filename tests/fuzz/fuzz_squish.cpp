// A Squish base written by other software, perhaps damaged, through the kit's open, highest
// number, identifier and create operations, and the MSGID serial, which without its record is
// read from the base's messages. The input holds the .sqd bytes after a four-byte
// little-endian length, and the .sqi bytes after them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "msg_post.h"
#include "msgbase/msg_kit.h"

namespace {

struct Base {
  std::string data;
  std::string index;
  bool operator==(const Base&) const = default;
};

Base BaseOfInput(std::string_view input) {
  if (input.size() < 4) return {std::string(input), ""};
  uint32_t length = 0;
  for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<uint8_t>(input[i]);
  input.remove_prefix(4);
  length = static_cast<uint32_t>(std::min<size_t>(length, input.size()));
  return {std::string(input.substr(0, length)), std::string(input.substr(length))};
}

Base BaseOnDisk(const std::string& path) { return {FileBytes(path + ".sqd"), FileBytes(path + ".sqi")}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MsgKit kit = MsgKitStart({0, 2, 0});
  const std::string path = ScratchDirectory() + "/kosten";
  Base before = BaseOfInput(std::string_view(reinterpret_cast<const char*>(data), size));
  PutFile(path + ".sqd", before.data);
  PutFile(path + ".sqi", before.index);
  std::remove((path + ".zid").c_str());

  auto area = MsgOpenArea(kit, path, kOpenExistingArea, kAreaTypeSquish | kAreaTypeEcho);
  if (!area) {
    // A base the kit refuses is left exactly as it was found.
    FUZZ_CHECK(BaseOnDisk(path) == before);
    return 0;
  }
  uint32_t highest = MsgHighestNumber(*area);
  uint32_t previousUid = 0;
  for (uint32_t n = 1; n <= highest && n <= 8; ++n) {
    std::optional<uint32_t> uid = MsgNumberToUid(*area, n);
    FUZZ_CHECK(uid.has_value() && *uid > previousUid);
    previousUid = uid.value_or(0);
  }
  FUZZ_CHECK(MsgNumberToUid(*area, highest + 1) == std::optional<uint32_t>(0));

  uint32_t number = 0;
  bool posted = PostOneMessage(*area, number);
  FUZZ_CHECK(MsgCloseArea(std::move(area)));
  if (!posted) {
    FUZZ_CHECK(BaseOnDisk(path) == before);
    return 0;
  }
  // A base the kit accepted and appended to is still one it accepts, one message longer.
  FUZZ_CHECK(number == highest + 1);
  auto reopened = MsgOpenArea(kit, path, kOpenExistingArea, kAreaTypeSquish | kAreaTypeEcho);
  FUZZ_CHECK(reopened != nullptr);
  FUZZ_CHECK(MsgHighestNumber(*reopened) == number);
  FUZZ_CHECK(MsgCloseArea(std::move(reopened)));
  return 0;
}
