/*
 * Checks the arguments of each kit operation and passes it to the Squish or the *.MSG code
 * according to the area's type. An area is opened first, messages are created in it, written once
 * and closed, and the area is closed last. A message keeps a plain pointer to its area, so the
 * area must outlive it. Destructors release whatever an early return leaves open.
 */
#include "msgbase/msg_kit.h"

#include <unistd.h>

#include "msgbase/area_formats.h"
#include "msgbase/msgid_serial.h"

namespace {
// Tests the bit, not the whole value: 130 is a Squish echo area, 129 a *.MSG one.
bool IsSquish(const MsgArea& area) { return (area.type & kAreaTypeSquish) != 0; }
}  // namespace

MsgArea::~MsgArea() {
  if (dataFd >= 0) close(dataFd);
  if (indexFd >= 0) close(indexFd);
}

MsgMessage::~MsgMessage() {
  if (fd >= 0) close(fd);
  MsgFilesDropTemp(*this);
}

MsgKit MsgKitStart(const MsgKitStartup& startup) { return {startup.defaultZone}; }

std::unique_ptr<MsgArea> MsgOpenArea(const MsgKit& kit, std::string_view path, int mode, int type) {
  if (mode != kOpenExistingArea || path.empty()) return nullptr;
  auto area = std::make_unique<MsgArea>();
  area->path = std::string(path);
  area->type = type;
  area->defaultZone = kit.defaultZone;
  bool opened = IsSquish(*area) ? SquishOpen(*area) : MsgFilesOpen(*area);
  // On failure the area is destroyed here, which closes any descriptor already opened.
  return opened ? std::move(area) : nullptr;
}

std::unique_ptr<MsgMessage> MsgOpenMessage(MsgArea& area, int mode, uint32_t number) {
  if (mode != kCreateMessage || number != 0) return nullptr;
  return IsSquish(area) ? SquishCreate(area) : MsgFilesCreate(area);
}

uint32_t MsgHighestNumber(const MsgArea& area) { return area.highestNumber; }

std::optional<uint32_t> MsgNumberToUid(MsgArea& area, uint32_t number) {
  if (IsSquish(area)) return SquishUid(area, number);
  return number;
}

std::optional<uint32_t> MsgTakeSerial(MsgArea& area, std::string_view address, uint32_t now) {
  if (IsSquish(area)) {
    // The scan is handed over as a callable, so TakeSerial decides whether the area has to be
    // read.
    return TakeSerial(SquishSerialRecordPath(area.path), now, [&] { return SquishHighestSerial(area, address); });
  }
  return TakeSerial(MsgFilesSerialRecordPath(area.path), now, [&] { return MsgFilesHighestSerial(area, address); });
}

bool MsgWriteMessage(MsgMessage& message, const MessageHeader& header, std::string_view text,
                     const ControlInfoBuilder& control) {
  // A message is stored once; a second write would add a second copy.
  if (message.written || message.failed) return false;
  bool ok = IsSquish(*message.area) ? SquishWrite(message, header, text, control)
                                    : MsgFilesWrite(message, header, text, control);
  message.written = ok;
  // A failure is as final as a success: another attempt needs a new message.
  message.failed = !ok;
  return ok;
}

bool MsgCloseMessage(std::unique_ptr<MsgMessage> message) {
  if (!message) return false;
  if (IsSquish(*message->area)) return message->written;
  // This resets the descriptor and the temporary path, so the destructor that follows finds
  // nothing left to do.
  return MsgFilesClose(*message);
}

bool MsgCloseArea(std::unique_ptr<MsgArea> area) {
  if (!area) return false;
  bool ok = true;
  if (area->dataFd >= 0 && close(area->dataFd) != 0) ok = false;
  if (area->indexFd >= 0 && close(area->indexFd) != 0) ok = false;
  // Without this the destructor would close the same descriptor numbers again, which may by then
  // belong to other files.
  area->dataFd = area->indexFd = -1;
  return ok;
}

// Areas already open keep their own copy of the default zone.
void MsgKitStop(MsgKit& kit) { kit = MsgKit{}; }
