#include "config/config_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "config/config.h"
#include "util/text.h"

namespace {

enum class ValueKind {
  Text,      // anything
  Repeated,  // anything, and the key may come any number of times
  Integer,   // a whole number
  Decimal,   // a number with a decimal point or comma
  BandPlan,  // 24 band digits 1 to 5
};

struct KnownKey {
  std::string name;
  ValueKind kind;
};

void AddZoneKeys(std::vector<KnownKey>& keys, int zone) {
  std::string tb = "TB_" + std::to_string(zone) + "_";
  keys.push_back({tb + "NAME", ValueKind::Text});
  for (int band = 1; band <= 5; ++band) keys.push_back({tb + "TARIFDAUER" + "_" + std::to_string(band), ValueKind::Decimal});
  keys.push_back({tb + "WOCHENSTRUCT", ValueKind::BandPlan});
  keys.push_back({tb + "WOCHENENDSTRUCT", ValueKind::BandPlan});
  keys.push_back({tb + "AUSLAND", ValueKind::Text});
  keys.push_back({"VORWAHL_TB_" + std::to_string(zone), ValueKind::Repeated});
}

// Every key the reader knows, as it reads them.
const std::vector<KnownKey>& KnownKeys() {
  static const std::vector<KnownKey> keys = [] {
    std::vector<KnownKey> all = {
        {"XENIATIMEFILE", ValueKind::Repeated}, {"KOSTLOG", ValueKind::Text},
        {"VERSION", ValueKind::Text},           {"LANDESWAEHRUNG", ValueKind::Text},
        {"LANDESCODE", ValueKind::Text},        {"SMALLLOG", ValueKind::Integer},
        {"ZWISCHENBERICHT", ValueKind::Integer}, {"FEIERTAG", ValueKind::Repeated},
        {"EINHEITENPREIS", ValueKind::Decimal}, {"MSGPFAD", ValueKind::Text},
        {"MSGTYPE", ValueKind::Text},           {"MSGHEADERFILE", ValueKind::Text},
        {"MSGFOOTERFILE", ValueKind::Text},     {"MSGVONNAME", ValueKind::Text},
        {"MSGANNAME", ValueKind::Text},         {"MSGSUBJEKT", ValueKind::Text},
        {"MSGORIGIN", ValueKind::Text},         {"MSGANADR", ValueKind::Text},
        {"MSGVONADR", ValueKind::Text},         {"MSGEXITLEVEL", ValueKind::Integer},
        {"MSGATTRIB", ValueKind::Integer},      {"REPORTZEICHENSATZ", ValueKind::Text},
        {"CSVEXPORT", ValueKind::Text},         {"GRAFIK", ValueKind::Text},
    };
    for (int zone = 0; zone < kZoneCount; ++zone) AddZoneKeys(all, zone);
    return all;
  }();
  return keys;
}

const KnownKey* FindKey(std::string_view upperKey) {
  for (const KnownKey& key : KnownKeys())
    if (key.name == upperKey) return &key;
  return nullptr;
}

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsInteger(std::string_view value) {
  if (!value.empty() && (value[0] == '-' || value[0] == '+')) value.remove_prefix(1);
  return !value.empty() && std::all_of(value.begin(), value.end(), IsDigit);
}

// Digits with at most one decimal point or comma among or before them.
bool IsDecimal(std::string_view value) {
  size_t separators = std::count_if(value.begin(), value.end(), [](char c) { return c == '.' || c == ','; });
  size_t digits = std::count_if(value.begin(), value.end(), IsDigit);
  return digits > 0 && separators <= 1 && digits + separators == value.size();
}

bool IsBandPlan(std::string_view value) {
  return value.size() == 24 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '1' && c <= '5'; });
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += QuotedInput(text);
  quoted += '"';
  return quoted;
}

// The problem of a known key's value, or empty.
std::string ValueProblem(const KnownKey& key, std::string_view value) {
  switch (key.kind) {
    case ValueKind::Integer:
      if (IsInteger(value)) return {};
      return key.name + " erwartet eine ganze Zahl, nicht " + Quoted(value) + "; gelesen wird " +
             std::to_string(DecimalPrefix(value));
    case ValueKind::Decimal:
      if (IsDecimal(value)) return {};
      return key.name + " erwartet eine Zahl wie 0.12 oder 13,5, nicht " + Quoted(value);
    case ValueKind::BandPlan:
      if (IsBandPlan(value)) return {};
      return key.name + " erwartet 24 Ziffern von 1 bis 5 (ein Tarifband je Stunde), nicht " + Quoted(value) +
             " (" + std::to_string(value.size()) + " Zeichen)";
    case ValueKind::Text:
    case ValueKind::Repeated:
      return {};
  }
  return {};
}

struct LineParts {
  std::string key;         // upper case
  std::string_view value;  // as the reader takes it
};

// The key (up to the first blank, ";", tab, CR or LF) and the value behind it, as the reader
// splits a line; nothing for a line the reader never takes a key from.
std::optional<LineParts> PartsOf(std::string_view line) {
  if (line.empty() || line[0] == ';' || line[0] == ' ' || line[0] == '\t' || line[0] == '\r') return std::nullopt;
  size_t keyEnd = std::min(line.find_first_of(" ;\t\r\n"), line.size());
  std::string_view rest = line.substr(keyEnd);
  size_t start = rest.find_first_not_of(' ');
  rest.remove_prefix(start == std::string_view::npos ? rest.size() : start);
  return LineParts{UpperCase(line.substr(0, keyEnd)), rest.substr(0, rest.find_first_of(" ;\r\n"))};
}

std::string UnknownKeyText(const std::string& key) {
  std::string text = "unbekannter Schl\x81ssel " + QuotedInput(key);
  std::string nearest = NearestConfigKey(key);
  if (!nearest.empty()) return text + "; meinten Sie " + nearest + "?";
  return text + "; die Zeile wird nicht gelesen";
}

void CheckLine(long long number, const LineParts& parts, std::map<std::string, long long>& firstLine,
               Warnings& warnings) {
  std::string where = FileLine(kConfigFileName, number);
  const KnownKey* key = FindKey(parts.key);
  if (key == nullptr) {
    warnings.Warn(where, UnknownKeyText(parts.key));
    return;
  }
  if (key->kind != ValueKind::Repeated) {
    auto [first, isNew] = firstLine.emplace(key->name, number);
    if (!isNew)
      warnings.Warn(where, "Schl\x81ssel " + key->name + " doppelt (zuerst in Zeile " + std::to_string(first->second) +
                               "); es gilt der Wert dieser Zeile");
  }
  if (std::string problem = ValueProblem(*key, parts.value); !problem.empty()) warnings.Warn(where, problem);
}

// Calls visit(number, parts) for every line of text (numbered from 1) that gives a key. A zero
// byte ends a line for the reader, and so it does here.
template <typename Visit>
void ForEachKeyLine(std::string_view text, Visit visit) {
  long long number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (std::optional<LineParts> parts = PartsOf(line.substr(0, line.find('\0')))) visit(number, *parts);
  }
}

}  // namespace

std::string NearestConfigKey(std::string_view key) {
  const KnownKey* best = nullptr;
  size_t bestDistance = 0;
  for (const KnownKey& known : KnownKeys()) {
    size_t distance = EditDistance(key, known.name);
    if (best == nullptr || distance < bestDistance) {
      best = &known;
      bestDistance = distance;
    }
  }
  // Close enough to be a slip of the finger: a few letters, and less than a third of the key.
  if (best == nullptr || bestDistance > 3 || bestDistance * 3 >= best->name.size()) return {};
  return best->name;
}

long long LastLineOfKey(std::string_view text, std::string_view key) {
  long long last = 0;
  ForEachKeyLine(text, [&](long long number, const LineParts& parts) {
    if (parts.key == key) last = number;
  });
  return last;
}

void CheckConfigText(std::string_view text, Warnings& warnings) {
  std::map<std::string, long long> firstLine;
  ForEachKeyLine(text, [&](long long number, const LineParts& line) { CheckLine(number, line, firstLine, warnings); });
}

