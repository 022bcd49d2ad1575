// Posting one message the way the EchoMail writer does, for the message-base fuzz targets.
#pragma once

#include <memory>

#include "msgbase/msg_kit.h"

// Creates, writes and closes one message in an open area; false when any step fails.
bool PostOneMessage(MsgArea& area, uint32_t& number);
