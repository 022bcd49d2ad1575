#include "config/config_reader.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "config/config_keys.h"
#include "config/fido_address.h"
#include "config/tariff_tables.h"
#include "util/text/text.h"

namespace {

constexpr size_t kPieceLength = 199;  // the longest piece one read takes
// What many Windows editors write at the start of a UTF-8 file; it is no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

uint8_t Low8(std::string_view value) { return static_cast<uint8_t>(DecimalPrefix(value)); }
int32_t Low32(std::string_view value) {
  return static_cast<int32_t>(static_cast<uint32_t>(DecimalPrefix(value)));
}

// The whole file, or nothing when it cannot be opened or read (a directory, for one).
std::optional<std::string> ReadWholeFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

template <size_t N>
Stored Text(Field<N>& field, std::string_view value) {
  field = value;
  if (value.size() <= N) return {};
  return {Stored::Cut, field.view()};
}

template <size_t N>
Stored Name(Field<N>& field, std::string_view value) {
  Stored stored = Text(field, value);
  UnderscoreToBlank(field);
  return stored;
}

template <size_t N>
Stored Address(Field<N>& text, FidoAddress& address, std::string_view value) {
  Stored stored = Text(text, value);
  address = ParseFidoAddress(text);
  return stored;
}

template <size_t N, size_t Slots, typename Count>
Stored ListEntry(Field<N> (&list)[Slots], Count& count, std::string_view value) {
  if (static_cast<size_t>(count) >= Slots) return {Stored::NoRoom, {}};
  return Text(list[count++], value);
}

Stored CountryCode(Config& c, std::string_view value) {
  // 49, +49 and 0049 are one country code, stored as the calls' country codes are formed.
  if (std::optional<std::string_view> digits = OwnCountryDigits(value)) {
    c.countryCode = *digits;
    c.countryCode.append("-");
    return {};
  }
  // Anything else is kept as it has always been, room kept for the dash; the check says so.
  c.countryCode = value.substr(0, c.countryCode.capacity() - 1);
  c.countryCode.append("-");
  return {};
}

Stored Holiday(Config& c, std::string_view value) {
  // Entry 0 stays empty; a 50th holiday has no room.
  if (c.holidayCount + 1 >= kHolidaySlots) return {Stored::NoRoom, {}};
  return Text(c.holidays[++c.holidayCount], value);
}

Stored ZoneValue(TariffZone& zone, const ConfigKey& key, std::string_view value) {
  switch (key.kind) {
    case KeyKind::ZoneName: return Text(zone.name, value);
    case KeyKind::ZoneUnitSeconds: zone.unitSeconds[key.band - 1] = ConfigFloat(value); return {};
    case KeyKind::ZoneWeekdayBands: return Text(zone.weekdayBands, value);
    case KeyKind::ZoneWeekendBands: return Text(zone.weekendBands, value);
    case KeyKind::ZoneForeign: zone.foreign = EqualsUpper(value, "JA"); return {};
    case KeyKind::ZonePrefix: {
      // A 2501st prefix has no room in the table.
      if (zone.prefixCount >= kMaxPrefixesPerZone) return {Stored::NoRoom, {}};
      return Text(zone.prefixes[zone.prefixCount++], value);
    }
    default: return {};
  }
}

// Stores the value of key as the reader always has: numbers from their leading digits, texts cut
// to their fields, list entries appended, an export on only for its one exact value, so that a
// typing error never changes the files a configuration writes.
Stored StoreValue(Config& c, const ConfigKey& key, std::string_view value) {
  switch (key.kind) {
    case KeyKind::TimeFile: return ListEntry(c.timeFiles, c.timeFileCount, value);
    case KeyKind::ReportDirectory: return Text(c.reportDirectory, value);
    case KeyKind::Version: return Text(c.version, value);
    case KeyKind::Currency: return Text(c.currency, value);
    case KeyKind::CountryCode: return CountryCode(c, value);
    case KeyKind::SmallLog: c.smallLog = Low8(value); return {};
    case KeyKind::InterimReport: c.interimReport = Low8(value); return {};
    case KeyKind::Holiday: return Holiday(c, value);
    case KeyKind::UnitPrice: c.unitPrice = ConfigFloat(value); return {};
    case KeyKind::MsgPath: return Text(c.msgPath, value);
    case KeyKind::MsgType: return Text(c.msgType, value);
    case KeyKind::MsgHeaderFile: return Text(c.msgHeaderFile, value);
    case KeyKind::MsgFooterFile: return Text(c.msgFooterFile, value);
    case KeyKind::MsgFromName: return Name(c.msgFromName, value);
    case KeyKind::MsgToName: return Name(c.msgToName, value);
    case KeyKind::MsgSubject: return Name(c.msgSubject, value);
    case KeyKind::MsgOrigin: return Name(c.msgOrigin, value);
    case KeyKind::MsgToAddress: return Address(c.msgToAddressText, c.msgToAddress, value);
    case KeyKind::MsgFromAddress: return Address(c.msgFromAddressText, c.msgFromAddress, value);
    case KeyKind::MsgExitLevel: c.msgExitLevel = Low8(value); return {};
    case KeyKind::MsgAttrib: c.msgAttrib = Low32(value); return {};
    case KeyKind::ReportCharset:
      c.reportCharset = EqualsUpper(value, "UTF-8") ? ReportCharset::Utf8 : ReportCharset::Cp437;
      return {};
    case KeyKind::CsvExport: c.csvExport = value == "1"; return {};
    case KeyKind::Chart: c.chart = value == "1"; return {};
    default: return ZoneValue(c.zones[key.zone], key, value);
  }
}

// Reads text piece by piece as the file has always been read, stores what each line gives, and
// hands each line to checker when there is one.
void ReadPieces(Config& config, std::string_view text, const std::function<void()>& on_dot, ConfigChecker* checker) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int pass_counter = 0;
  ReadLine line;
  line.number = 1;
  for (;;) {
    if (DotBeforeRead(pass_counter)) on_dot();
    std::string_view piece = NextConfigPiece(text);
    if (piece.empty()) break;
    // A line is a C text to the reader: a zero byte ends it.
    line.text = piece.substr(0, piece.find('\0'));
    line.cutAfter = piece.back() != '\n' && !text.empty();
    line.parts = SplitKeyLine(line.text);
    NoteTariffLine(config, line.text);
    line.stored = line.parts.key != nullptr ? StoreValue(config, *line.parts.key, line.parts.value) : Stored{};
    if (checker != nullptr) checker->Read(line, config);
    if (!line.cutAfter) ++line.number;
    line.cutBefore = line.cutAfter;
  }
}

}  // namespace

std::optional<std::string_view> ConfigValueOf(std::string_view line, std::string_view keyword) {
  KeyLine parts = SplitKeyLine(line.substr(0, line.find('\0')));
  if (parts.key == nullptr || parts.key->name != keyword) return std::nullopt;
  return parts.value;
}

float ConfigFloat(std::string_view value) {
  // A German sysop writes 0,12: no configuration ever meant it as 0.
  std::string text(value);
  if (size_t comma = text.find(','); comma != std::string::npos && text.find('.') == std::string::npos) text[comma] = '.';
  double number = FloatPrefix(text);
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (number > kMax) return kInfinity;
  if (number < -kMax) return -kInfinity;
  return static_cast<float>(number);
}

bool DotBeforeRead(int& pass_counter) {
  if (pass_counter > 50) {
    pass_counter = 0;
    return true;
  }
  ++pass_counter;
  return false;
}

std::string_view NextConfigPiece(std::string_view& rest) {
  size_t end = rest.find('\n');
  size_t length = end == std::string_view::npos ? rest.size() : end + 1;
  if (length > kPieceLength) length = kPieceLength;
  std::string_view piece = rest.substr(0, length);
  rest.remove_prefix(length);
  return piece;
}

void ReadConfigText(Config& config, std::string_view text, const std::function<void()>& on_dot) {
  ReadPieces(config, text, on_dot, nullptr);
}

ConfigFindings ReadCheckedConfigText(Config& config, std::string_view text, const std::function<void()>& on_dot) {
  ConfigChecker checker;
  ReadPieces(config, text, on_dot, &checker);
  FinishTariffTables(config);
  return checker.Finish(config);
}

std::optional<std::string> ReadConfigFile(int& systemError) {
  errno = 0;
  std::optional<std::string> text = ReadWholeFile(kConfigFileName);
  systemError = text ? 0 : (errno != 0 ? errno : EISDIR);
  return text;
}

Status ReadConfig(Config& config, ConfigReadProgress& progress, const Trace& trace, Warnings& warnings,
                  std::optional<Fatal>& refused) {
  int systemError = 0;
  std::optional<std::string> text = ReadConfigFile(systemError);
  if (!text) return PathFatal(1, kConfigFileName, systemError);
  progress.ReadingStarted();
  ConfigFindings findings = ReadCheckedConfigText(config, *text, [&progress] { progress.Dot(); });
  for (const ConfigProblem& problem : findings.problems) {
    std::string where = ConfigFindings::Where(problem.line);
    if (!problem.error) {
      warnings.Warn(where, problem.what);
    } else if (!refused) {
      refused = ConfigValueFatal(where + ": " + problem.what);
    }
  }
  return trace.Log("  Config: Bereite R\x81" "cksprung vor");
}
