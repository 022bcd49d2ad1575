// The report writers. TimeFile_Lesen calls them with the finished figures; each creates or appends
// its file in the report directory and ends the run with FatalError(2) when it cannot write it.
#pragma once

#include <cstdint>
#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"

// The period report (every kind but 20 and 25 to 27); reads gConfig and gRequest.
void Hauptbericht(const CallTotals& totals);
// Appends one interim block to zwischen.ber for the time file just read.
void Zwischenbericht(std::string_view timeFilePath, int32_t calls, int32_t units, int32_t seconds);
// Appends one call line to einzel.ber (with a header block when the time file changed).
void Einzelbericht(std::string_view timeFilePath, const CallRecord& call);
// Writes AllNode.ber for the all-nodes report.
void Nodebericht(const NodeList& nodes);
// Posts the period report as an EchoMail message (with /MAIL).
void Mailgen(const CallTotals& totals);
