/*
 * Posts one fixed message into an open area and hands back its number; the MSGID serial is taken
 * through a callback passed to the write.
 */
#include "msg_post.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// The sender's address as the MSGID line carries it, and the clock of the posts.
constexpr char kSender[] = "2:2410/35.0";
constexpr uint32_t kNow = 827177924;

}  // namespace

bool PostOneMessage(MsgArea& area, uint32_t& number) {
  auto message = MsgOpenMessage(area, kCreateMessage, 0);
  if (!message) return false;
  MessageHeader header;
  header.attribute = kAttrLocal;
  header.from = "Zalvaris";
  header.to = "All";
  header.subject = "Telefonkosten";
  header.origin = {2, 2410, 35, 0};
  header.destination = {2, 2410, 0, 0};
  auto control = [](MsgArea& openArea) -> std::optional<std::string> {
    std::optional<uint32_t> serial = MsgTakeSerial(openArea, kSender, kNow);
    if (!serial) return std::nullopt;
    char msgid[64];
    std::snprintf(msgid, sizeof msgid, "\x01MSGID: %s %08x", kSender, *serial);
    return std::string(msgid) + "\x01PID: Zalvaris" + '\0';
  };
  // The explicit length 8 counts six letters, the CR and the NUL, which a plain C string would
  // drop.
  bool written = MsgWriteMessage(*message, header, std::string("Kosten\r\0", 8), control);
  number = message->number;
  // The close stands first in the condition, so a failed write still closes the message.
  return MsgCloseMessage(std::move(message)) && written;
}
