// A fatal condition on its way up to the run. The code that meets one hands it back as a value;
// only the run turns it into the screen message, the warning sound, the trace line and the exit
// code. So everything below the run can be used and tested without a process around it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

enum class FatalCause {
  Numbered,        // an entry of the table of fatal errors, by its code
  IncompleteZone,  // fatal error 3: a tariff zone lacks a band plan or a unit length
  ConfigValue,     // fatal error 3 as well: a value of Zalvaris.cfg that no run can use; detail
                   // says where and why
  TimeFileOpen,    // a time file cannot be opened
  TimeFileRead,    // an opened time file cannot be read
  TraceWrite,      // the trace file cannot be written
  Usage,           // a word of the command line or the environment that can never do what it
                   // asks; detail says why
};

// Which of the failures that share fatal error 110 ended the run: the screen shows the one
// message of the table for all of them, a plain line says which it was.
enum class AreaFailure {
  None,
  Missing,       // the area (its directory, or its Squish files) is not there
  UnknownType,   // MSGTYPE names neither SDM nor SQUISH
  NotSquish,     // the Squish files are there but are no Squish base, or a damaged one
};

struct Fatal {
  FatalCause cause = FatalCause::Numbered;
  int code = 0;         // the table's code; 3 for an incomplete zone or an unusable value
  int zone = 0;         // the incomplete zone
  std::string detail;   // the missing key (TB_2_TARIFDAUER_3), the time file's path, the MSGTYPE
                        // of an unknown type, where and why a value of Zalvaris.cfg cannot be
                        // used, or why a command line cannot be meant
  // What a plain line names beside the table's text; the screen keeps the original's message.
  std::string path;     // the file or area concerned, when there is one
  int systemError = 0;  // the errno of the failing call, 0 when there is none
  AreaFailure area = AreaFailure::None;
};

inline Fatal NumberedFatal(int code) { return {FatalCause::Numbered, code, 0, {}, {}, 0, AreaFailure::None}; }
inline Fatal IncompleteZoneFatal(int zone, std::string key) {
  return {FatalCause::IncompleteZone, 3, zone, std::move(key), {}, 0, AreaFailure::None};
}
inline Fatal ConfigValueFatal(std::string whereAndWhy) {
  return {FatalCause::ConfigValue, 3, 0, std::move(whereAndWhy), {}, 0, AreaFailure::None};
}
inline Fatal TimeFileFatal(FatalCause cause, std::string_view path, int systemError = 0) {
  return {cause, 0, 0, std::string(path), std::string(path), systemError, AreaFailure::None};
}
inline Fatal UsageFatal(std::string why) { return {FatalCause::Usage, 0, 0, std::move(why), {}, 0, AreaFailure::None}; }
inline Fatal TraceWriteFatal() { return {FatalCause::TraceWrite, 0, 0, {}, {}, 0, AreaFailure::None}; }
// A numbered fatal error about the file or area at path, for the reason systemError (an errno,
// or 0).
inline Fatal PathFatal(int code, std::string_view path, int systemError, AreaFailure area = AreaFailure::None) {
  return {FatalCause::Numbered, code, 0, {}, std::string(path), systemError, area};
}

// The outcome of a step that can meet a fatal condition: ok, or the condition that ends the run.
class [[nodiscard]] Status {
 public:
  // User-provided on purpose: `return {};` on the per-call path then only marks the optional
  // empty, instead of zeroing the whole Fatal that a defaulted constructor's value-initialisation
  // would clear (measured: a tenth of a year report).
  Status() {}  // NOLINT(modernize-use-equals-default)
  Status(Fatal fatal) : fatal_(std::move(fatal)) {}  // NOLINT: a fatal condition is a failed status

  bool ok() const { return !fatal_.has_value(); }
  const Fatal& fatal() const { return *fatal_; }

 private:
  std::optional<Fatal> fatal_;
};
