// The EchoMail writer: posts the period report's title and statistics as a message into the
// configured Squish or *.MSG area (with /MAIL), framed by the texts of the header and footer
// files, with MSGID, CHRS and PID control information, a tear line and an origin line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/config.h"
#include "msgbase/message_header.h"
#include "vocabulary/fatal.h"

// The kit's area type for the configured message type (any case): 2 for SQUISH, 129 for SDM
// (a *.MSG echo area); 0 when no type is defined for it.
int MailAreaType(std::string_view msgType);

// Opens the configured message area as a /MAIL run does and closes it again, posting nothing: the
// fatal condition 110 that a /MAIL run would meet there (an unknown MSGTYPE, a missing area, no
// Squish base), or ok.
Status CheckMessageArea(const Config& config);

// The text that a header or footer file contributes: every LF turned into a blank, up to a NUL.
std::string MailFileText(std::string_view raw);
// At most the first 1023 bytes of the file; empty when it cannot be read.
std::string ReadMailFile(const char* path);

// Header-file text, the title line, the statistics and the footer line with version and date.
std::string MailOpening(std::string_view headerText, std::string_view title,
                        std::string_view statistics, std::string_view dateTime);
// The tear line and the origin line.
std::string MailClosing(const Config& config);
// The three control items MSGID, CHRS and PID, each introduced by 0x01 (without the final NUL).
std::string MailControlInfo(const FidoAddress& sender, uint32_t serial);
// The message header from the configured names and addresses and the two stamps.
MessageHeader MailHeader(const Config& config, PackedStamp written, PackedStamp arrived);
// Today and now as a packed stamp, each field from a fresh clock reading.
PackedStamp StampNow();
