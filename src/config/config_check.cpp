#include "config/config_check.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

#include "config/config_reader.h"
#include "config/fido_address.h"
#include "config/tariff_tables.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"

namespace {

constexpr std::string_view kFallsNowhere = ": kein Anruf passt zu ihr";
// The most letters an unknown key may be off the key it names.
constexpr size_t kMostLettersOff = 3;

// The edit distance of a and b when it is at most limit, else more than limit: a row of the table
// whose every cell exceeds limit ends the count, as no later cell can be smaller. b is a key's
// name, shorter than the row.
size_t EditDistanceUpTo(std::string_view a, std::string_view b, size_t limit) {
  std::array<size_t, 64> row;
  if (b.size() >= row.size()) return limit + 1;
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    size_t least = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > limit) return limit + 1;
  }
  return row[b.size()];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

bool IsInteger(std::string_view value) {
  if (!value.empty() && (value[0] == '-' || value[0] == '+')) value.remove_prefix(1);
  return IsDigits(value);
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

// An area code as the calls give it: 0 and the national number (0221).
bool IsAreaCode(std::string_view code) { return code.size() >= 2 && code[0] == '0' && IsDigits(code); }
// A country code as the calls give it: digits and a dash (31-).
bool IsCountryCode(std::string_view code) { return code.ends_with('-') && IsDigits(code.substr(0, code.size() - 1)); }

// The bytes of a prefix's field as one number. A field holds zeros behind its text until it is
// written again, and a prefix field is written once, so equal prefixes give equal numbers.
uint64_t KeyOfPrefix(const Field<6>& code) {
  uint64_t key = 0;
  std::memcpy(&key, code.text, sizeof code.text);
  return key;
}

std::string Number(long long number) { return std::to_string(number); }

std::string IntegerProblem(const std::string& key, std::string_view value) {
  if (IsInteger(value)) return {};
  return key + " erwartet eine ganze Zahl, nicht " + Quoted(value) + "; gelesen wird " + Number(DecimalPrefix(value));
}

// A switch that the low eight bits the reader keeps turn off.
std::string FlagProblem(const std::string& key, std::string_view value) {
  if (std::string problem = IntegerProblem(key, value); !problem.empty()) return problem;
  int64_t number = DecimalPrefix(value);
  if (number == 0 || static_cast<uint8_t>(number) != 0) return {};
  return key + " " + QuotedInput(value) + " wird als 0 gelesen (nur die unteren 8 Bit z\x84hlen), also aus statt an";
}

std::string HolidayProblem(std::string_view value) {
  bool form = value.size() == 5 && IsDigits(value.substr(0, 2)) && value[2] == '.' && IsDigits(value.substr(3));
  if (!form)
    return "FEIERTAG erwartet Tag und Monat als TT.MM wie 24.12, nicht " + Quoted(value) + "; so gilt er an keinem Tag";
  int day = static_cast<int>(DecimalPrefix(value.substr(0, 2)));
  int month = static_cast<int>(DecimalPrefix(value.substr(3)));
  // A holiday holds in every year: 29.02 is a day of the leap years.
  if (month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, 2000)) return {};
  return "FEIERTAG " + std::string(value) + " ist kein Tag des Kalenders; so gilt er an keinem Tag";
}

std::string OneOfProblem(const ConfigKey& key, std::string_view value, std::string_view first, std::string_view second,
                         std::string_view read) {
  if (EqualsUpper(value, first) || EqualsUpper(value, second)) return {};
  return key.name + " erwartet " + std::string(first) + " oder " + std::string(second) + ", nicht " + Quoted(value) +
         "; gelesen wird " + std::string(read);
}

std::string AddressProblem(const ConfigKey& key, std::string_view value) {
  if (value.empty() || IsCompleteFidoAddress(value)) return {};
  std::string problem = key.name + " " + Quoted(value) + ": " + std::string(kNoCompleteAddress) + "; ";
  if (key.kind == KeyKind::MsgFromAddress) problem += "eine kurze Node (NMR 35) wird damit falsch erg\x84nzt, und ";
  return problem + "ein Lauf mit /MAIL bricht ab, ehe er etwas schreibt";
}

// The problem of a value for its key, or empty.
std::string ValueProblem(const ConfigKey& key, std::string_view value) {
  switch (key.kind) {
    case KeyKind::SmallLog:
    case KeyKind::InterimReport:
      return FlagProblem(key.name, value);
    case KeyKind::MsgExitLevel:
    case KeyKind::MsgAttrib:
      return IntegerProblem(key.name, value);
    case KeyKind::UnitPrice:
    case KeyKind::ZoneUnitSeconds:
      if (IsDecimal(value)) return {};
      return key.name + " erwartet eine Zahl wie 0.12 oder 13,5, nicht " + Quoted(value);
    case KeyKind::ZoneWeekdayBands:
    case KeyKind::ZoneWeekendBands:
      if (IsBandPlan(value)) return {};
      return key.name + " erwartet 24 Ziffern von 1 bis 5 (ein Tarifband je Stunde), nicht " + Quoted(value) + " (" +
             Number(static_cast<long long>(value.size())) + " Zeichen)";
    case KeyKind::CountryCode:
      if (OwnCountryDigits(value)) return {};
      return "LANDESCODE erwartet die eigene L\x84ndervorwahl wie 49, +49 oder 0049, nicht " + Quoted(value) +
             "; so gilt jede Verbindung mit L\x84ndervorwahl als Auslandsverbindung";
    case KeyKind::Holiday:
      return HolidayProblem(value);
    case KeyKind::ZoneForeign:
      return OneOfProblem(key, value, "JA", "NEIN", EqualsUpper(value, "JA") ? "JA" : "NEIN (Inland)");
    case KeyKind::ReportCharset:
      return OneOfProblem(key, value, "UTF-8", "CP437", "CP437");
    case KeyKind::CsvExport:
    case KeyKind::Chart:
      if (value == "0" || value == "1") return {};
      return key.name + " erwartet 1 (an) oder 0 (aus), nicht " + Quoted(value) + "; gelesen wird 0 (aus)";
    case KeyKind::MsgFromAddress:
    case KeyKind::MsgToAddress:
      return AddressProblem(key, value);
    default:
      return {};
  }
}

// A number outside what its key can be: no run can use it.
std::string RangeError(const ConfigKey& key, std::string_view value) {
  if (key.kind != KeyKind::MsgExitLevel && key.kind != KeyKind::MsgAttrib) return {};
  int64_t number = DecimalPrefix(value);
  if (key.kind == KeyKind::MsgExitLevel && (number < 0 || number > 255))
    return "MSGEXITLEVEL " + Number(number) + " liegt nicht zwischen 0 und 255, den Exit-Codes eines Prozesses";
  if (key.kind == KeyKind::MsgAttrib && (number < INT32_MIN || number > UINT32_MAX))
    return "MSGATTRIB " + Number(number) + " passt nicht in die 32 Bit der Attribute einer Nachricht";
  return {};
}

std::string NoRoomText(const ConfigKey& key, std::string_view value) {
  switch (key.kind) {
    case KeyKind::TimeFile:
      return "mehr als " + Number(kMaxTimeFiles) + " Zeitdateien: XENIATIMEFILE " + Quoted(value) + " wird nicht gelesen";
    case KeyKind::Holiday:
      return "mehr als " + Number(kHolidaySlots - 1) + " Feiertage: FEIERTAG " + Quoted(value) + " gilt nicht";
    default:
      return "mehr als " + Number(kMaxPrefixesPerZone) + " Vorwahlen in Tarifzone " + Number(key.zone) + ": " +
             Quoted(value) + " z\x84hlt nicht";
  }
}

// The zone number of a key that begins with TB_ and names a zone beyond the table (TB_10_NAME),
// or -1.
int ZoneBeyondTable(std::string_view upperKey) {
  if (!upperKey.starts_with("TB_")) return -1;
  std::string_view rest = upperKey.substr(3);
  size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
  int64_t zone = DecimalPrefix(rest.substr(0, digits));
  return digits >= 2 && zone >= kZoneCount ? static_cast<int>(std::min<int64_t>(zone, INT32_MAX)) : -1;
}

// searchNearest: whether to look for the nearest key, which is weighed against every key.
std::string UnknownKeyText(const std::string& key, bool searchNearest) {
  std::string text = "unbekannter Schl\x81ssel " + QuotedInput(key);
  if (ZoneBeyondTable(key) >= 0) return text + "; Tarifzonen gibt es nur von 0 bis " + Number(kZoneCount - 1);
  std::string nearest = searchNearest ? NearestConfigKey(key) : std::string();
  if (!nearest.empty()) return text + "; meinten Sie " + nearest + "?";
  return text + "; die Zeile wird nicht gelesen";
}

std::string GluedText(const KeyLine& parts) {
  const std::string& key = parts.key->name;
  std::string text = QuotedInput(parts.word) + " wird als " + key + " mit dem Wert " + Quoted(parts.value) + " gelesen";
  // VORWAHL_TB_10 begins with the key of zone 1.
  if (parts.key->kind == KeyKind::ZonePrefix && IsDigit(parts.word[key.size()]))
    return text + "; Tarifzonen gibt es nur von 0 bis " + Number(kZoneCount - 1);
  return text + "; fehlt ein Leerzeichen hinter " + key + "?";
}

std::string IgnoredText(const ConfigKey& key, const KeyLine& parts) {
  std::string text = key.name + " nimmt nur ein Wort: gelesen wird " + Quoted(parts.value) + ", nicht " +
                     Quoted(parts.ignored) + " (";
  bool name = key.kind == KeyKind::MsgFromName || key.kind == KeyKind::MsgToName || key.kind == KeyKind::MsgSubject ||
              key.kind == KeyKind::MsgOrigin;
  if (name) text += "ein Leerzeichen schreibt man hier _, ";
  return text + "ein Kommentar beginnt mit ;)";
}

// What keeps a prefix from matching a call in the zone; empty when nothing does.
std::string PrefixFormProblem(std::string_view code, int zone, bool domestic) {
  if (domestic ? IsAreaCode(code) : IsCountryCode(code)) return {};
  std::string shown(code);
  if (domestic) {
    if (IsCountryCode(code))
      return "die L\x84ndervorwahl " + shown + " steht in Tarifzone " + Number(zone) +
             ", die nach Ortsnetzkennzahlen durchsucht wird" + std::string(kFallsNowhere);
    if (IsDigits(code) && code[0] != '0')
      return "die Vorwahl " + shown + " beginnt nicht mit 0 (gemeint ist wohl 0" + shown + "): Anrufe mit der Vorwahl 0" +
             shown + " fallen nicht in diese Zone";
  } else {
    if (IsAreaCode(code))
      return "die Ortsnetzkennzahl " + shown + " steht in der Auslandszone " + Number(zone) +
             ", die nach L\x84ndervorwahlen durchsucht wird" + std::string(kFallsNowhere);
    if (IsDigits(code) && code[0] != '0')
      return "die L\x84ndervorwahl " + shown + " endet nicht mit - (gemeint ist wohl " + shown + "-): Anrufe mit der " +
             "L\x84ndervorwahl " + shown + " fallen nicht in diese Zone";
  }
  return "die Vorwahl " + Quoted(code) + " hat weder die Form 0221 (Inland) noch 31- (Ausland)" +
         std::string(kFallsNowhere);
}

}  // namespace

std::string ConfigFindings::Where(long long line) {
  return line > 0 ? FileLine(kConfigFileName, line) : std::string(kConfigFileName);
}

long long ConfigFindings::LineOfKey(std::string_view key) const {
  const ConfigKey* known = ConfigKeyNamed(key);
  return known == nullptr ? 0 : keyLines[IndexOf(*known)];
}

ConfigChecker::ConfigChecker() : firstLines_(ConfigKeys().size(), 0) { findings_.keyLines.assign(ConfigKeys().size(), 0); }

void ConfigChecker::Problem(long long line, std::string what, bool error) {
  findings_.problems.push_back({line, std::move(what), error});
}

void ConfigChecker::Read(const ReadLine& line, const Config& config) {
  const KeyLine& parts = line.parts;
  // A line longer than a read is read in pieces: it matters where the cut falls into a value or
  // where the rest of the line gives a key of its own.
  bool valueCut = line.cutAfter && parts.key != nullptr &&
                  line.text.find(';', static_cast<size_t>(parts.value.data() - line.text.data())) == std::string_view::npos;
  if ((valueCut || (line.cutBefore && parts.key != nullptr)) && lastCutLine_ != line.number) {
    lastCutLine_ = line.number;
    Problem(line.number, "die Zeile ist l\x84nger als 199 Zeichen; gelesen wird sie in St\x81" "cken von 199 Zeichen, "
                         "jedes wie eine eigene Zeile");
  }
  if (parts.key != nullptr) {
    KeyLineRead(line, config);
  } else if (parts.indented) {
    if (const ConfigKey* key = ConfigKeyNamed(UpperCase(parts.word)))
      Problem(line.number, "die Zeile beginnt mit einem Leerzeichen oder Tabulator und ist damit ein Kommentar: " +
                               key->name + " wird nicht gelesen");
  } else if (!parts.word.empty() && !line.cutBefore) {
    // No more warnings are shown than Warnings shows: a file of thousands of unknown lines (a
    // wrong file read as Zalvaris.cfg) costs no search beyond the lines anybody sees.
    Problem(line.number, UnknownKeyText(UpperCase(parts.word), ++unknownKeys_ <= Warnings::kMostShown));
  }
}

void ConfigChecker::KeyLineRead(const ReadLine& line, const Config& config) {
  const ConfigKey& key = *line.parts.key;
  const size_t index = IndexOf(key);
  findings_.keyLines[index] = line.number;
  if (line.parts.glued()) {
    Problem(line.number, GluedText(line.parts));
  } else if (!line.parts.ignored.empty()) {
    Problem(line.number, IgnoredText(key, line.parts));
  }
  if (!IsListKey(key.kind)) {
    if (firstLines_[index] == 0) {
      firstLines_[index] = line.number;
    } else {
      Problem(line.number, "Schl\x81ssel " + key.name + " doppelt (zuerst in Zeile " + Number(firstLines_[index]) +
                               "); es gilt der Wert dieser Zeile");
    }
  }
  ValueRead(line, config);
}

void ConfigChecker::ValueRead(const ReadLine& line, const Config& config) {
  const ConfigKey& key = *line.parts.key;
  const std::string_view value = line.parts.value;
  std::string problem = ValueProblem(key, value);
  const bool said = !problem.empty();
  if (said) Problem(line.number, std::move(problem));
  if (std::string error = RangeError(key, value); !error.empty()) Problem(line.number, std::move(error), true);
  if (line.stored.how == Stored::NoRoom) {
    Problem(line.number, NoRoomText(key, value));
    return;
  }
  // A value that is no value of its key is said once, not again for its length.
  if (line.stored.how == Stored::Cut && !said)
    Problem(line.number, key.name + " " + Quoted(value) + " ist l\x84nger als " +
                             Number(static_cast<long long>(line.stored.text.size())) + " Zeichen; gelesen wird " +
                             Quoted(line.stored.text));
  if (key.kind == KeyKind::TimeFile) {
    const int entry = config.timeFileCount - 1;
    findings_.timeFileLines[entry] = line.number;
    for (int earlier = 0; earlier < entry; ++earlier) {
      if (config.timeFiles[earlier] != config.timeFiles[entry]) continue;
      Problem(line.number, "XENIATIMEFILE " + Quoted(value) + " steht schon in Zeile " +
                               Number(findings_.timeFileLines[earlier]) + ": ihre Verbindungen werden doppelt gez\x84hlt");
      break;
    }
  }
  if (key.kind == KeyKind::ZonePrefix) {
    const Field<6>& code = config.zones[key.zone].prefixes[config.zones[key.zone].prefixCount - 1];
    prefixes_.push_back({code.view(), KeyOfPrefix(code), line.number, key.zone});
  }
}

void ConfigChecker::JudgePrefixes(const Config& config) {
  const int domestic = config.highestDomesticZone;
  const int searched = std::max<int>(domestic, config.highestForeignZone);
  bool namedUnsearched[kZoneCount] = {};
  std::vector<PrefixLine> inRange;
  inRange.reserve(prefixes_.size());
  for (const PrefixLine& prefix : prefixes_) {
    if (prefix.zone > searched) {
      if (namedUnsearched[prefix.zone]) continue;
      namedUnsearched[prefix.zone] = true;
      Problem(prefix.line, "Tarifzone " + Number(prefix.zone) + " hat Vorwahlen, wird aber nie durchsucht (keine Zeile TB_" +
                               Number(prefix.zone) + "_... und keine h\x94here): ihre Vorwahlen z\x84hlen nicht");
      continue;
    }
    if (std::string problem = PrefixFormProblem(prefix.code, prefix.zone, prefix.zone <= domestic); !problem.empty())
      Problem(prefix.line, std::move(problem));
    inRange.push_back(prefix);
  }
  // A prefix that two zones of one search list belongs to the lower zone; the order of the lines
  // does not tell which that is. The prefixes are sorted as numbers, their range above their
  // bytes, and each with its place in line order: a third of the instructions of a start-up
  // with 5,000 prefixes went into sorting them as texts.
  std::vector<std::pair<uint64_t, uint32_t>> byCode(inRange.size());
  for (size_t i = 0; i < inRange.size(); ++i) {
    uint64_t range = inRange[i].zone <= domestic ? 0 : uint64_t{1} << 63;
    byCode[i] = {inRange[i].key | range, static_cast<uint32_t>(i)};
  }
  std::sort(byCode.begin(), byCode.end());
  for (size_t first = 0, i = 1; i < byCode.size(); ++i) {
    if (byCode[i].first != byCode[first].first) {
      first = i;
      continue;
    }
    const PrefixLine& earlier = inRange[byCode[first].second];
    const PrefixLine& prefix = inRange[byCode[i].second];
    if (prefix.zone == earlier.zone) continue;
    Problem(prefix.line, "die Vorwahl " + QuotedInput(prefix.code) + " steht schon in Zeile " + Number(earlier.line) +
                             " (Tarifzone " + Number(earlier.zone) + "): es gilt die niedrigere Zone, " +
                             Number(std::min(prefix.zone, earlier.zone)));
  }
}

void ConfigChecker::JudgeZones(const Config& config) {
  for (int zone = 0; zone < config.highestDomesticZone; ++zone) {
    if (config.zones[zone].foreign != 1) continue;
    long long line = findings_.LineOfKey("TB_" + Number(zone) + "_AUSLAND");
    Problem(line, "Tarifzone " + Number(zone) + " ist Ausland, liegt aber unter der h\x94" "chsten Inlandszone " +
                      Number(config.highestDomesticZone) +
                      " und wird darum nach Ortsnetzkennzahlen durchsucht; Auslandszonen geh\x94ren \x81" "ber die "
                      "Inlandszonen");
  }
}

void ConfigChecker::JudgeMissingKeys(const Config& config) {
  // Without any tariff line no call can be costed: there is no figure that the keys could change.
  if (!config.tariffDefined) return;
  if (findings_.LineOfKey("LANDESCODE") == 0)
    Problem(0, "kein LANDESCODE: jede Verbindung mit L\x84ndervorwahl wird als Auslandsverbindung gerechnet "
               "(f\x81r Deutschland: LANDESCODE 49)");
  if (findings_.LineOfKey("EINHEITENPREIS") == 0)
    Problem(0, "kein EINHEITENPREIS: jeder Betrag ist 0.00 (etwa EINHEITENPREIS 0.12)");
  if (config.timeFileCount == 0) Problem(0, "keine XENIATIMEFILE: kein Bericht z\x84hlt eine Verbindung");
}

ConfigFindings ConfigChecker::Finish(const Config& config) {
  JudgePrefixes(config);
  JudgeZones(config);
  JudgeMissingKeys(config);
  auto order = [](const ConfigProblem& problem) { return problem.line > 0 ? problem.line : LLONG_MAX; };
  std::stable_sort(findings_.problems.begin(), findings_.problems.end(),
                   [&order](const ConfigProblem& a, const ConfigProblem& b) { return order(a) < order(b); });
  return std::move(findings_);
}

void CheckConfigText(std::string_view text, Warnings& warnings) {
  // The configuration holds up to 25,000 prefixes: it lives on the heap, not the stack.
  auto config = std::make_unique<Config>();
  ConfigFindings findings = ReadCheckedConfigText(*config, text, [] {});
  for (const ConfigProblem& problem : findings.problems) {
    if (problem.line == 0) continue;
    if (problem.error) warnings.Warn(ConfigFindings::Where(problem.line), problem.what, kErrorLabel);
    else warnings.Warn(ConfigFindings::Where(problem.line), problem.what);
  }
}

std::string NearestConfigKey(std::string_view key) {
  const ConfigKey* best = nullptr;
  size_t bestDistance = 0;
  for (const ConfigKey& known : ConfigKeys()) {
    // A key more letters off than are ever named is never the one named, nor a nearer one's tie;
    // its distance is at least the difference of the lengths. Only the unknown lines of a file
    // that is no configuration at all make this count.
    size_t lengths = key.size() > known.name.size() ? key.size() - known.name.size() : known.name.size() - key.size();
    if (lengths > kMostLettersOff) continue;
    size_t distance = EditDistanceUpTo(key, known.name, kMostLettersOff);
    if (best == nullptr || distance < bestDistance) {
      best = &known;
      bestDistance = distance;
    }
  }
  // Close enough to be a slip of the finger: a few letters, and less than a third of the key.
  if (best == nullptr || bestDistance > kMostLettersOff || bestDistance * 3 >= best->name.size()) return {};
  return best->name;
}
