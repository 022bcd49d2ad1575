#include "msg_post.h"

#include <string>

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
  bool written = MsgWriteMessage(*message, header, std::string("Kosten\r\0", 8),
                                 [](MsgArea&) { return std::string("\x01PID: Zalvaris\0", 15); });
  number = message->number;
  return MsgCloseMessage(std::move(message)) && written;
}
