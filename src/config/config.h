// Everything read from Zalvaris.cfg: the one Config record of the run, with its tariff zones. The
// run fills it once (the command line may override a few message settings) and then only reads it.
#pragma once

#include <bitset>
#include <cstdint>

#include "util/field.h"

// A FidoNet address; its text form is zone:net/node.point.
struct FidoAddress {
  int16_t zone = 0;
  int16_t net = 0;
  int16_t node = 0;
  int16_t point = 0;
};

inline constexpr int kZoneCount = 10;
inline constexpr int kMaxPrefixesPerZone = 2500;
inline constexpr int kMaxTimeFiles = 50;
inline constexpr int kHolidaySlots = 50;  // entries 1 to 49 hold holidays; entry 0 stays empty

// One tariff zone: unit lengths per band, band plans and prefixes.
struct TariffZone {
  Field<35> name;
  float tarifDauer[5] = {};  // seconds per unit in bands 1 to 5
  Field<29> wochenStruct;     // Monday to Friday: one band digit per hour
  Field<29> wochenendStruct;  // Saturday, Sunday and holidays
  Field<6> vorwahl[kMaxPrefixesPerZone];
  int32_t vorwahlCount = 0;
  uint8_t ausland = 0;
};

// The character set of the report files: the original's code page 437 with CR LF, or UTF-8 with
// LF for today's editors.
enum class ReportCharset : uint8_t { Cp437, Utf8 };

struct Config {
  Field<99> timeFiles[kMaxTimeFiles];
  int16_t timeFileCount = 0;
  Field<99> kostLog;
  Field<5> version{"keine"};
  Field<3> landesWaehrung{"DM"};
  Field<5> landesCode{"-049"};  // the value (at most 4 characters) followed by "-"
  uint8_t smallLog = 1;
  uint8_t zwischenBericht = 0;
  Field<6> feiertage[kHolidaySlots];
  int feiertagCount = 0;
  // Every holiday written as two digits, a full stop and two digits, at day * 100 + month, so
  // that each call date is looked up in constant time (filled by FinishTariffTables).
  std::bitset<100 * 100> feiertagDates;
  float einheitenPreis = 0.0f;
  TariffZone zones[kZoneCount];
  uint8_t highestDomesticZone = 0;
  uint8_t highestForeignZone = 0;
  uint8_t highestTariffLineZone = 0;  // the highest zone number met on TB_ lines (0 to 9)
  bool tariffDefined = false;         // a TB_ line of zone 0 to 9 or a VORWAHL_TB_ line was read
  Field<99> msgPfad;
  Field<9> msgType;
  Field<99> msgHeaderFile;
  Field<99> msgFooterFile;
  Field<35> msgVonName;
  Field<35> msgAnName;
  Field<71> msgSubjekt;
  Field<49> msgOrigin;
  Field<19> msgAnAdrText;
  FidoAddress msgAnAdr;
  Field<19> msgVonAdrText;
  FidoAddress msgVonAdr;
  uint8_t msgExitLevel = 250;
  int32_t msgAttrib = 0;
  // The exports for today's tools; each is off unless switched on.
  ReportCharset reportZeichensatz = ReportCharset::Cp437;
  bool csvExport = false;  // beside each report file its calls or nodes as CSV (.csv)
  bool grafik = false;     // beside each period report its costs as a bar chart (.svg)
};
