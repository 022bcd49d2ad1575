// Our message-base kit: the operations the EchoMail writer uses, for Squish areas and *.MSG
// areas. It opens existing areas only (it never creates one), creates new messages in them and
// stores header, control information and text so that tossers and readers accept them.
//
// Squish: the base is locked (a POSIX write lock on byte 0 of .sqd) while it is read for an append
// and while it changes; a base whose records do not agree is refused and left untouched.
// *.MSG: a message is written whole into an unnamed file of the area (without unnamed files: a
// temporary file "zalvaris-<pid>.tmp", a name no tosser takes for a message) and then linked to
// its number exclusively, so that it appears complete or not at all and a message of another
// program is never overwritten.
// Both: the MSGID serials come from a record beside the area (msgid_serial.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/message_header.h"

// Start-up record: the second word is the default zone of the areas opened afterwards.
struct MsgKitStartup {
  uint16_t reserved1 = 0;
  uint16_t defaultZone = 0;
  uint16_t reserved2 = 0;
};

// The started kit: what every area opened through it shares.
struct MsgKit {
  uint16_t defaultZone = 0;
};

// Area types: bit 2 marks Squish, otherwise *.MSG; 128 marks an echo area (1.msg stays free).
inline constexpr int kAreaTypeMsgFiles = 1;
inline constexpr int kAreaTypeSquish = 2;
inline constexpr int kAreaTypeEcho = 128;
// Open modes: the kit only opens existing areas and only creates new messages.
inline constexpr int kOpenExistingArea = 0;
inline constexpr int kCreateMessage = 0;

struct MsgArea {
  std::string path;
  int type = 0;
  uint16_t defaultZone = 0;
  uint32_t highestNumber = 0;  // the area's highest message number
  int dataFd = -1;             // Squish .sqd
  int indexFd = -1;            // Squish .sqi
  ~MsgArea();
};

struct MsgMessage {
  MsgArea* area = nullptr;
  uint32_t number = 0;   // *.MSG: the number it is meant to get, final when written; Squish: given when written
  std::string tempPath;  // *.MSG without unnamed files: the temporary file until the message has its number
  int fd = -1;           // *.MSG: the unnamed or temporary file
  bool written = false;
  bool failed = false;
  ~MsgMessage();
};

// The control information of a message, built by the caller when the kit writes the message:
// the kit calls it once, with the area, while it holds the base's lock (Squish), so that a serial
// taken there with MsgTakeSerial is taken under that lock. Nothing when the information cannot be
// built; then nothing is written.
using ControlInfoBuilder = std::function<std::optional<std::string>(MsgArea& area)>;

MsgKit MsgKitStart(const MsgKitStartup& startup);
// The area at path (Squish: path.sqd and path.sqi), or null when it does not exist, cannot be
// opened, or (Squish) is inconsistent. Any mode but kOpenExistingArea is refused.
std::unique_ptr<MsgArea> MsgOpenArea(const MsgKit& kit, std::string_view path, int mode, int type);
// A new message (mode kCreateMessage, number 0), or null when none can be created.
std::unique_ptr<MsgMessage> MsgOpenMessage(MsgArea& area, int mode, uint32_t number);
uint32_t MsgHighestNumber(const MsgArea& area);
// The unique identifier of a message number: the number itself for *.MSG; the index identifier
// for Squish, 0 for number 0 or a number the area does not hold. Nothing when the index cannot be
// read.
std::optional<uint32_t> MsgNumberToUid(MsgArea& area, uint32_t number);
// A MSGID serial for the message being written, never handed out before for this area: the
// larger of now (the time in seconds) and one above the last serial taken, which the area's
// record keeps; without a record, the highest serial among the area's MSGID lines of address
// ("zone:net/node.point") stands in for the last one. Nothing when the record cannot be used or
// the area not read; then no serial is taken.
std::optional<uint32_t> MsgTakeSerial(MsgArea& area, std::string_view address, uint32_t now);
// Stores header, the control information that control builds, and text (each exactly as many
// bytes as given; a counted NUL is stored too). False when anything could not be built or written.
bool MsgWriteMessage(MsgMessage& message, const MessageHeader& header, std::string_view text,
                     const ControlInfoBuilder& control);
// False when the message was never written completely or closing failed. No temporary file of
// the message outlives it.
bool MsgCloseMessage(std::unique_ptr<MsgMessage> message);
bool MsgCloseArea(std::unique_ptr<MsgArea> area);
void MsgKitStop(MsgKit& kit);
