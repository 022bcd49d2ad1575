// The two on-disk formats behind the kit's operations; msg_kit.cpp picks one by the area type.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/msg_kit.h"

// *.MSG areas (msg_files_area.cpp).
// The number of a file named "<n>.msg" (extension in any case), 0 for any other name.
uint32_t MessageNumberOfName(std::string_view name);
// The stem of the temporary files that messages are written to: "zalvaris-<pid>.tmp".
inline constexpr std::string_view kMsgTempStem = "zalvaris-";
bool MsgFilesOpen(MsgArea& area);
std::unique_ptr<MsgMessage> MsgFilesCreate(MsgArea& area);
bool MsgFilesWrite(MsgMessage& message, const MessageHeader& header, std::string_view text,
                   const ControlInfoBuilder& control);
bool MsgFilesClose(MsgMessage& message);
// Removes the message's temporary file, when it still has one.
void MsgFilesDropTemp(MsgMessage& message);

// The highest MSGID serial of the sender address among the area's messages, 0 when it has none;
// nothing when the area cannot be read. Only the head of each message is looked at, where the
// control information lies.
std::optional<uint32_t> MsgFilesHighestSerial(const MsgArea& area, std::string_view address);
inline constexpr size_t kMsgFileKludgeScanLimit = 4096;

// Squish areas (squish_area.cpp).
bool SquishOpen(MsgArea& area);
std::unique_ptr<MsgMessage> SquishCreate(MsgArea& area);
std::optional<uint32_t> SquishUid(MsgArea& area, uint32_t number);
// As MsgFilesHighestSerial, for a base read under its lock (the area's highest number is its
// message count).
std::optional<uint32_t> SquishHighestSerial(MsgArea& area, std::string_view address);
inline constexpr uint32_t kSquishControlScanLimit = 4096;
bool SquishWrite(MsgMessage& message, const MessageHeader& header, std::string_view text,
                 const ControlInfoBuilder& control);

// How long an append waits for another program's lock on a Squish base.
inline constexpr int kSquishLockWaitMilliseconds = 5000;
