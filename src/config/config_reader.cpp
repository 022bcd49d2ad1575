#include "config/config_reader.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "config/config_check.h"
#include "config/fido_address.h"
#include "config/tariff_tables.h"
#include "util/text.h"

namespace {

constexpr char kConfigFile[] = "Zalvaris.cfg";
constexpr size_t kPieceLength = 199;  // the longest piece one read takes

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

void ReadGeneralKeys(Config& c, std::string_view line) {
  if (auto value = ConfigValueOf(line, "XENIATIMEFILE")) {
    // A 51st time file has no room in the table and is left out.
    if (c.timeFileCount < kMaxTimeFiles) c.timeFiles[c.timeFileCount++] = *value;
  }
  ConfigValue(line, "KOSTLOG", c.reportDirectory);
  ConfigValue(line, "VERSION", c.version);
  ConfigValue(line, "LANDESWAEHRUNG", c.currency);
  if (auto value = ConfigValueOf(line, "LANDESCODE")) {
    // Room is kept for the dash: a longer code is cut to four characters.
    c.countryCode = value->substr(0, c.countryCode.capacity() - 1);
    c.countryCode.append("-");
  }
  if (auto value = ConfigValueOf(line, "SMALLLOG")) c.smallLog = Low8(*value);
  if (auto value = ConfigValueOf(line, "ZWISCHENBERICHT")) c.interimReport = Low8(*value);
  if (auto value = ConfigValueOf(line, "FEIERTAG")) {
    // Entry 0 stays empty; a 50th holiday has no room and is left out.
    if (c.holidayCount + 1 < kHolidaySlots) c.holidays[++c.holidayCount] = *value;
  }
  if (auto value = ConfigValueOf(line, "EINHEITENPREIS")) c.unitPrice = ConfigFloat(*value);
}

template <size_t N>
void ReadName(std::string_view line, std::string_view keyword, Field<N>& target) {
  if (ConfigValue(line, keyword, target)) UnderscoreToBlank(target);
}

template <size_t N>
void ReadAddress(std::string_view line, std::string_view keyword, Field<N>& text,
                 FidoAddress& address) {
  if (ConfigValue(line, keyword, text)) address = ParseFidoAddress(text);
}

void ReadMessageKeys(Config& c, std::string_view line) {
  ConfigValue(line, "MSGPFAD", c.msgPath);
  ConfigValue(line, "MSGTYPE", c.msgType);
  ConfigValue(line, "MSGHEADERFILE", c.msgHeaderFile);
  ConfigValue(line, "MSGFOOTERFILE", c.msgFooterFile);
  ReadName(line, "MSGVONNAME", c.msgFromName);
  ReadName(line, "MSGANNAME", c.msgToName);
  ReadName(line, "MSGSUBJEKT", c.msgSubject);
  ReadName(line, "MSGORIGIN", c.msgOrigin);
  ReadAddress(line, "MSGANADR", c.msgToAddressText, c.msgToAddress);
  ReadAddress(line, "MSGVONADR", c.msgFromAddressText, c.msgFromAddress);
  if (auto value = ConfigValueOf(line, "MSGEXITLEVEL")) c.msgExitLevel = Low8(*value);
  if (auto value = ConfigValueOf(line, "MSGATTRIB")) c.msgAttrib = Low32(*value);
}

// Each export is switched on by its one exact value; any other value leaves it off, so a typing
// error never changes the files a configuration writes.
void ReadExportKeys(Config& c, std::string_view line) {
  if (auto value = ConfigValueOf(line, "REPORTZEICHENSATZ"))
    c.reportCharset = EqualsUpper(*value, "UTF-8") ? ReportCharset::Utf8 : ReportCharset::Cp437;
  if (auto value = ConfigValueOf(line, "CSVEXPORT")) c.csvExport = *value == "1";
  if (auto value = ConfigValueOf(line, "GRAFIK")) c.chart = *value == "1";
}

}  // namespace

std::optional<std::string_view> ConfigValueOf(std::string_view line, std::string_view keyword) {
  if (line.empty() || line[0] == ';' || line[0] == ' ') return std::nullopt;
  if (!EqualsUpper(SubString(line, 0, static_cast<int>(keyword.size())), keyword))
    return std::nullopt;
  std::string_view rest = line.substr(keyword.size());
  size_t start = rest.find_first_not_of(' ');
  rest.remove_prefix(start == std::string_view::npos ? rest.size() : start);
  return rest.substr(0, rest.find_first_of(" ;\r\n"));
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

void ApplyConfigLine(Config& config, std::string_view line) {
  ReadGeneralKeys(config, line);
  ReadTariffLine(config, line);
  ReadMessageKeys(config, line);
  ReadExportKeys(config, line);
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
  int pass_counter = 0;
  for (;;) {
    if (DotBeforeRead(pass_counter)) on_dot();
    std::string_view piece = NextConfigPiece(text);
    if (piece.empty()) break;
    // A line is a C text to the reader: a zero byte ends it.
    ApplyConfigLine(config, piece.substr(0, piece.find('\0')));
  }
}

std::optional<std::string> ReadConfigFile(int& systemError) {
  errno = 0;
  std::optional<std::string> text = ReadWholeFile(kConfigFile);
  systemError = text ? 0 : (errno != 0 ? errno : EISDIR);
  return text;
}

Status ReadConfig(Config& config, ConfigReadProgress& progress, const Trace& trace, Warnings& warnings) {
  int systemError = 0;
  std::optional<std::string> text = ReadConfigFile(systemError);
  if (!text) return PathFatal(1, kConfigFile, systemError);
  progress.ReadingStarted();
  ReadConfigText(config, *text, [&progress] { progress.Dot(); });
  FinishTariffTables(config);
  CheckConfigText(*text, warnings);
  return trace.Log("  Config: Bereite R\x81" "cksprung vor");
}
