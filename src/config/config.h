// Everything read from Zalvaris.cfg: the one Config record of the run, with its tariff zones. The
// run fills it once (the command line may override a few message settings) and then only reads it.
#pragma once

#include <bitset>
#include <cstdint>

#include "util/text/field.h"

// The one configuration file, in the current directory; every warning about it begins with its
// name ("Zalvaris.cfg:12").
inline constexpr char kConfigFileName[] = "Zalvaris.cfg";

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
  float unitSeconds[5] = {};  // TARIFDAUER_1 to _5: seconds per unit in bands 1 to 5
  Field<29> weekdayBands;     // WOCHENSTRUCT: Monday to Friday, one band digit per hour
  Field<29> weekendBands;     // WOCHENENDSTRUCT: Saturday, Sunday and holidays
  Field<6> prefixes[kMaxPrefixesPerZone];  // VORWAHL_TB_
  int32_t prefixCount = 0;
  uint8_t foreign = 0;        // AUSLAND
};

// The character set of the report files: the original's code page 437 with CR LF, or UTF-8 with
// LF for today's editors.
enum class ReportCharset : uint8_t { Cp437, Utf8 };

// The values of Zalvaris.cfg, named in English after their keys (the keys are German).
struct Config {
  Field<99> timeFiles[kMaxTimeFiles];
  int16_t timeFileCount = 0;
  Field<99> reportDirectory;  // KOSTLOG
  Field<5> version{"keine"};
  Field<3> currency{"DM"};       // LANDESWAEHRUNG
  Field<5> countryCode{"-049"};  // LANDESCODE: the value (at most 4 characters) followed by "-"
  uint8_t smallLog = 1;
  uint8_t interimReport = 0;     // ZWISCHENBERICHT
  Field<6> holidays[kHolidaySlots];  // FEIERTAG
  int holidayCount = 0;
  // Every holiday written as two digits, a full stop and two digits, at day * 100 + month, so
  // that each call date is looked up in constant time (filled by FinishTariffTables).
  std::bitset<100 * 100> holidayDates;
  float unitPrice = 0.0f;  // EINHEITENPREIS
  TariffZone zones[kZoneCount];
  uint8_t highestDomesticZone = 0;
  uint8_t highestForeignZone = 0;
  uint8_t highestTariffLineZone = 0;  // the highest zone number met on TB_ lines (0 to 9)
  bool tariffDefined = false;         // a TB_ line of zone 0 to 9 or a VORWAHL_TB_ line was read
  Field<99> msgPath;  // MSGPFAD
  Field<9> msgType;
  Field<99> msgHeaderFile;
  Field<99> msgFooterFile;
  Field<35> msgFromName;
  Field<35> msgToName;
  Field<71> msgSubject;
  Field<49> msgOrigin;
  Field<19> msgToAddressText;
  FidoAddress msgToAddress;
  Field<19> msgFromAddressText;
  FidoAddress msgFromAddress;
  uint8_t msgExitLevel = 250;
  int32_t msgAttrib = 0;
  // The exports for today's tools; each is off unless switched on.
  ReportCharset reportCharset = ReportCharset::Cp437;
  bool csvExport = false;  // beside each report file its calls or nodes as CSV (.csv)
  bool chart = false;      // GRAFIK: beside each period report its costs as a bar chart (.svg)
};
