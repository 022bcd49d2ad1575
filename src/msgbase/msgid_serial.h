// MSGID serials that this system never sends twice for a sender address, whatever happens to the
// area: a message reader deleting the newest message, a tosser purging or renumbering a *.MSG
// area, a Squish base created anew. Each serial is the larger of the current time in seconds and
// one above the last serial taken for the area. The last one is kept in a record beside the area,
// read and written under a lock on the record (for Squish also under the base's lock); when the
// record is missing or holds no serial, the highest serial among the area's own MSGID lines of
// the sender stands in for it.
//
// The record is "zalvaris.zid" in a *.MSG area's directory and "<base>.zid" beside a Squish base:
// 8 lower-case hexadecimal digits and a line feed. No tosser takes it for a message or a part of
// the base.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The record of the *.MSG area in directory, or of the Squish base at base.
std::string MsgFilesSerialRecordPath(const std::string& directory);
std::string SquishSerialRecordPath(const std::string& base);

// The serial a record holds, nothing when its bytes are not exactly a record.
std::optional<uint32_t> SerialOfRecord(std::string_view bytes);
std::string RecordOfSerial(uint32_t serial);

// The highest serial of the MSGID items "MSGID: <address> <8 hex digits>" in control (items
// introduced by 0x01, *.MSG kludge lines or a Squish control block), or highest when it is higher.
uint32_t HighestSerialIn(std::string_view control, std::string_view address, uint32_t highest);

// The serial after last at the time now; nothing when the serials are used up.
std::optional<uint32_t> NextSerial(uint32_t now, uint32_t last);

// The highest serial of the sender among the area's messages (0 when it has none), or nothing
// when the area cannot be read.
using SerialScan = std::function<std::optional<uint32_t>()>;

// Takes the next serial of the area whose record is at recordPath and notes it there, on the
// disk, before it is handed out. Nothing when the record cannot be locked, read or written, or
// the scan that stands in for it fails.
std::optional<uint32_t> TakeSerial(const std::string& recordPath, uint32_t now, const SerialScan& scanArea);
