// Reads Zalvaris.cfg into a Config: one pass over its lines that stores each value under its key
// and hands each line to the check, which judges it on the way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "config/config_check.h"
#include "util/text/field.h"
#include "vocabulary/fatal.h"
#include "vocabulary/trace.h"
#include "vocabulary/warnings.h"

// What the reader reports while it reads; the run shows it on the console.
class ConfigReadProgress {
 public:
  virtual ~ConfigReadProgress() = default;
  // The file is open and its lines are about to be read.
  virtual void ReadingStarted() = 0;
  // One progress dot.
  virtual void Dot() = 0;
};

// Reads Zalvaris.cfg from the current directory into config (fatal error 1 when it cannot be
// opened), reporting its progress, finishes the tariff tables, and warns of every line that the
// reading took other than it was probably meant. refused: the first value that no run can use
// (MSGEXITLEVEL 300), which the run refuses once it has found the version right.
Status ReadConfig(Config& config, ConfigReadProgress& progress, const Trace& trace, Warnings& warnings,
                  std::optional<Fatal>& refused);

// The whole of Zalvaris.cfg in the current directory, or nothing with systemError telling why.
std::optional<std::string> ReadConfigFile(int& systemError);

// The value that line gives keyword (upper case), or nothing when the line gives another key or
// none (SplitKeyLine).
std::optional<std::string_view> ConfigValueOf(std::string_view line, std::string_view keyword);

// On a match copies the value (cut to the field's capacity) into target and returns 1; else 0.
template <size_t N>
int ConfigValue(std::string_view line, std::string_view keyword, Field<N>& target) {
  std::optional<std::string_view> value = ConfigValueOf(line, keyword);
  if (!value) return 0;
  target = *value;
  return 1;
}

// The single-precision value of the leading number of value (0.0 without one), a decimal comma
// read as a decimal point (0,12 is 0.12); values beyond the float range become infinities instead
// of an undefined conversion.
float ConfigFloat(std::string_view value);

// True when the reader prints a progress dot before this read; pass_counter starts at 0 and is
// kept between reads (one dot before every 52nd read).
bool DotBeforeRead(int& pass_counter);

// Takes the next piece the reader reads from rest: up to and including the next line feed, at
// most 199 characters. Empty when rest is empty.
std::string_view NextConfigPiece(std::string_view& rest);

// Reads a whole configuration text into config as the file reader does, calling on_dot for each
// progress dot. Does not finish the tariff tables.
void ReadConfigText(Config& config, std::string_view text, const std::function<void()>& on_dot);

// The same, then finishes the tariff tables and returns what the check found on the way.
ConfigFindings ReadCheckedConfigText(Config& config, std::string_view text, const std::function<void()>& on_dot);
