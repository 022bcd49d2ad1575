#include "config/config_keys.h"

#include <algorithm>
#include <unordered_map>

#include "config/config.h"

namespace {

constexpr int kBands = 5;

void AddZoneKeys(std::vector<ConfigKey>& keys, int zone) {
  const std::string tb = "TB_" + std::to_string(zone) + "_";
  const auto z = static_cast<uint8_t>(zone);
  keys.push_back({tb + "NAME", KeyKind::ZoneName, z});
  for (int band = 1; band <= kBands; ++band)
    keys.push_back({tb + "TARIFDAUER" + "_" + std::to_string(band), KeyKind::ZoneUnitSeconds, z, static_cast<uint8_t>(band)});
  keys.push_back({tb + "WOCHENSTRUCT", KeyKind::ZoneWeekdayBands, z});
  keys.push_back({tb + "WOCHENENDSTRUCT", KeyKind::ZoneWeekendBands, z});
  keys.push_back({tb + "AUSLAND", KeyKind::ZoneForeign, z});
  keys.push_back({"VORWAHL_TB_" + std::to_string(zone), KeyKind::ZonePrefix, z});
}

std::vector<ConfigKey> AllKeys() {
  std::vector<ConfigKey> keys = {
      {"XENIATIMEFILE", KeyKind::TimeFile},      {"KOSTLOG", KeyKind::ReportDirectory},
      {"VERSION", KeyKind::Version},             {"LANDESWAEHRUNG", KeyKind::Currency},
      {"LANDESCODE", KeyKind::CountryCode},      {"SMALLLOG", KeyKind::SmallLog},
      {"ZWISCHENBERICHT", KeyKind::InterimReport}, {"FEIERTAG", KeyKind::Holiday},
      {"EINHEITENPREIS", KeyKind::UnitPrice},    {"MSGPFAD", KeyKind::MsgPath},
      {"MSGTYPE", KeyKind::MsgType},             {"MSGHEADERFILE", KeyKind::MsgHeaderFile},
      {"MSGFOOTERFILE", KeyKind::MsgFooterFile}, {"MSGVONNAME", KeyKind::MsgFromName},
      {"MSGANNAME", KeyKind::MsgToName},         {"MSGSUBJEKT", KeyKind::MsgSubject},
      {"MSGORIGIN", KeyKind::MsgOrigin},         {"MSGANADR", KeyKind::MsgToAddress},
      {"MSGVONADR", KeyKind::MsgFromAddress},    {"MSGEXITLEVEL", KeyKind::MsgExitLevel},
      {"MSGATTRIB", KeyKind::MsgAttrib},         {"REPORTZEICHENSATZ", KeyKind::ReportCharset},
      {"CSVEXPORT", KeyKind::CsvExport},         {"GRAFIK", KeyKind::Chart},
  };
  for (int zone = 0; zone < kZoneCount; ++zone) AddZoneKeys(keys, zone);
  return keys;
}

// The keys by name, and the range of their lengths: a line's first word is looked up whole, and
// only when it is no key, by its beginnings of those lengths.
struct KeyIndex {
  std::unordered_map<std::string_view, const ConfigKey*> byName;
  size_t shortest = SIZE_MAX;
  size_t longest = 0;
};

const KeyIndex& Index() {
  static const KeyIndex index = [] {
    KeyIndex built;
    for (const ConfigKey& key : ConfigKeys()) {
      built.byName.emplace(key.name, &key);
      built.shortest = std::min(built.shortest, key.name.size());
      built.longest = std::max(built.longest, key.name.size());
    }
    return built;
  }();
  return index;
}

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool EndsWord(char c) { return IsBlank(c) || c == ';' || c == '\r' || c == '\n'; }

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

size_t WordEnd(std::string_view text, size_t at) {
  while (at < text.size() && !EndsWord(text[at])) ++at;
  return at;
}

// The key that the word names, or whose name the word begins with.
const ConfigKey* KeyOfWord(std::string_view word) {
  const KeyIndex& index = Index();
  // No name is longer than the longest: only that much of the word is upper-cased and looked up.
  char upper[64];
  const size_t length = std::min({word.size(), index.longest, sizeof upper});
  for (size_t i = 0; i < length; ++i) upper[i] = (word[i] >= 'a' && word[i] <= 'z') ? static_cast<char>(word[i] - 32) : word[i];
  // The word itself (or its beginning as long as the longest name) first, then its shorter
  // beginnings; no name is the beginning of another, so at most one of them is a key.
  for (size_t n = length; n >= index.shortest && n > 0; --n) {
    auto found = index.byName.find(std::string_view(upper, n));
    if (found != index.byName.end()) return found->second;
  }
  return nullptr;
}

}  // namespace

const std::vector<ConfigKey>& ConfigKeys() {
  static const std::vector<ConfigKey> keys = AllKeys();
  return keys;
}

const ConfigKey* ConfigKeyNamed(std::string_view upperName) {
  auto found = Index().byName.find(upperName);
  return found == Index().byName.end() ? nullptr : found->second;
}

KeyLine SplitKeyLine(std::string_view line) {
  KeyLine parts;
  if (line.empty() || line[0] == ';') return parts;
  if (IsBlank(line[0])) {
    size_t start = SkipBlanks(line, 0);
    parts.word = line.substr(start, WordEnd(line, start) - start);
    parts.indented = true;
    return parts;
  }
  parts.word = line.substr(0, WordEnd(line, 0));
  parts.key = parts.word.empty() ? nullptr : KeyOfWord(parts.word);
  if (parts.key == nullptr) return parts;
  size_t start = SkipBlanks(line, parts.key->name.size());
  size_t end = WordEnd(line, start);
  parts.value = line.substr(start, end - start);
  size_t further = SkipBlanks(line, end);
  size_t comment = std::min(line.find_first_of(";\r\n", further), line.size());
  while (comment > further && IsBlank(line[comment - 1])) --comment;
  parts.ignored = line.substr(further, comment - further);
  return parts;
}
