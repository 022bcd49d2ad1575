// What the reading of Zalvaris.cfg takes other than it was probably meant, said aloud: keys it
// does not know (with the nearest one it does), keys given twice, words it leaves unread, values
// cut to their room, numbers that are no numbers, values outside what their key can mean, prefixes
// that no call can match or that two zones list, and keys whose absence changes every figure.
// The reader reads the same with or without the check: nearly all of these are warnings; a value
// that no run can use at all (MSGEXITLEVEL 300) is an error, which the run refuses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "config/config_keys.h"
#include "vocabulary/warnings.h"

// The label of a problem that no run survives, where a check lists those beside the warnings.
inline constexpr std::string_view kErrorLabel = "Fehler";

struct ConfigProblem {
  long long line = 0;  // 0: the file as a whole
  std::string what;    // code page 437
  bool error = false;  // no run can use the value
};

// What the check found in a file, and where each key and time file stands in it.
struct ConfigFindings {
  std::vector<ConfigProblem> problems;  // in line order, those of the whole file last
  std::vector<long long> keyLines;      // the last line of each key of ConfigKeys(), 0 for none
  long long timeFileLines[kMaxTimeFiles] = {};  // the line of each entry of Config::timeFiles

  // "Zalvaris.cfg:<line>", or the file's name alone for line 0.
  static std::string Where(long long line);
  // The last line that gives key (upper case), 0 when none does.
  long long LineOfKey(std::string_view key) const;
};

// One line as the reader met it.
struct ReadLine {
  long long number = 0;
  KeyLine parts;
  Stored stored;
  std::string_view text;   // the line, or the piece of a longer line, as read
  bool cutBefore = false;  // the rest of a line longer than the reader's 199 characters
  bool cutAfter = false;   // the line goes on beyond this piece
};

// Judges each line while the reader reads it, and the tariff once the tables are finished.
class ConfigChecker {
 public:
  ConfigChecker();
  // A line after the reader stored what it gives into config.
  void Read(const ReadLine& line, const Config& config);
  // After the last line, with the tariff tables finished: the tariff as a whole, the keys
  // missing, and everything in line order.
  ConfigFindings Finish(const Config& config);

 private:
  struct PrefixLine {
    std::string_view code;  // as the zone holds it
    uint64_t key;           // the same, its field's bytes read as one number
    long long line;
    int zone;
  };
  void Problem(long long line, std::string what, bool error = false);
  void KeyLineRead(const ReadLine& line, const Config& config);
  void ValueRead(const ReadLine& line, const Config& config);
  void JudgePrefixes(const Config& config);
  void JudgeZones(const Config& config);
  void JudgeMissingKeys(const Config& config);

  ConfigFindings findings_;
  std::vector<long long> firstLines_;  // the first line of each key
  std::vector<PrefixLine> prefixes_;
  long long lastCutLine_ = 0;
  size_t unknownKeys_ = 0;
};

// Every problem of every line of a configuration text, in line order (the errors labelled as
// such); not the keys it lacks, which are no line's problem.
void CheckConfigText(std::string_view text, Warnings& warnings);

// The known key nearest to key (upper case), or empty when none is close enough to be meant.
std::string NearestConfigKey(std::string_view key);
