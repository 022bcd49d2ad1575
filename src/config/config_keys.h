// The keys of Zalvaris.cfg in one list, which the reader stores by and the check judges by, and
// how a line of the file is cut into its key, its value and what follows the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a key sets.
enum class KeyKind : uint8_t {
  TimeFile,         // XENIATIMEFILE
  ReportDirectory,  // KOSTLOG
  Version,
  Currency,         // LANDESWAEHRUNG
  CountryCode,      // LANDESCODE
  SmallLog,
  InterimReport,    // ZWISCHENBERICHT
  Holiday,          // FEIERTAG
  UnitPrice,        // EINHEITENPREIS
  MsgPath,          // MSGPFAD
  MsgType,
  MsgHeaderFile,
  MsgFooterFile,
  MsgFromName,      // MSGVONNAME
  MsgToName,        // MSGANNAME
  MsgSubject,       // MSGSUBJEKT
  MsgOrigin,
  MsgToAddress,     // MSGANADR
  MsgFromAddress,   // MSGVONADR
  MsgExitLevel,
  MsgAttrib,
  ReportCharset,    // REPORTZEICHENSATZ
  CsvExport,
  Chart,            // GRAFIK
  ZoneName,         // TB_n_NAME
  ZoneUnitSeconds,  // TB_n_TARIFDAUER_k
  ZoneWeekdayBands, // TB_n_WOCHENSTRUCT
  ZoneWeekendBands, // TB_n_WOCHENENDSTRUCT
  ZoneForeign,      // TB_n_AUSLAND
  ZonePrefix,       // VORWAHL_TB_n
};

struct ConfigKey {
  std::string name;  // upper case: KOSTLOG, TB_2_TARIFDAUER_3
  KeyKind kind;
  uint8_t zone = 0;  // the zone of a tariff key
  uint8_t band = 0;  // the band of a unit length, 1 to 5
};

// Every key: the general ones in the order the reader has always offered a line to them, then the
// keys of zones 0 to 9, each zone's in the order NAME, TARIFDAUER_1 to _5, WOCHENSTRUCT,
// WOCHENENDSTRUCT, AUSLAND, VORWAHL_TB_n. No name is the beginning of another.
const std::vector<ConfigKey>& ConfigKeys();

// The position of key in ConfigKeys().
inline size_t IndexOf(const ConfigKey& key) { return static_cast<size_t>(&key - ConfigKeys().data()); }

// The key of that name (upper case), or null.
const ConfigKey* ConfigKeyNamed(std::string_view upperName);

// A list key may stand on any number of lines, each adding an entry; any other key given twice
// keeps the value of its last line.
constexpr bool IsListKey(KeyKind kind) {
  return kind == KeyKind::TimeFile || kind == KeyKind::Holiday || kind == KeyKind::ZonePrefix;
}

// A line of Zalvaris.cfg as the reader takes it. A line that begins with ";", a blank or a TAB is
// a comment; any other line gives the key whose name its first characters are, in any case.
// Between key and value, and behind the value, blanks and TABs alike separate; the value ends
// before the next of them, a ";", CR or LF.
struct KeyLine {
  const ConfigKey* key = nullptr;  // null: the line gives no key
  std::string_view word;       // the first word: up to a blank, TAB, ";", CR or LF (of a comment
                               // that begins with blanks or TABs, the word behind them)
  std::string_view value;      // the value that the key takes
  std::string_view ignored;    // words behind the value, before a ";" comment, which nobody reads
  bool indented = false;       // a comment because it begins with a blank or a TAB
  // The word is longer than the key it gives: the reader has always read the value from right
  // behind the key (KOSTLOGC:\LOG gives C:\LOG).
  bool glued() const { return key != nullptr && word.size() > key->name.size(); }
};

// The key, value and further words of line (which holds no zero byte). The key is looked up by
// the line's first word, and only when that is no key by the beginnings of that word.
KeyLine SplitKeyLine(std::string_view line);

// What storing a line's value did: took it whole, cut it to its field's room, or found no room
// left in its list.
struct Stored {
  enum How : uint8_t { Whole, Cut, NoRoom };
  How how = Whole;
  std::string_view text;  // what the field holds after a cut
};
