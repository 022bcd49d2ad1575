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
  TimeFileOpen,    // a time file cannot be opened
  TimeFileRead,    // an opened time file cannot be read
  TraceWrite,      // the trace file cannot be written
  Usage,           // a word of the command line or the environment the program cannot take
};

struct Fatal {
  FatalCause cause = FatalCause::Numbered;
  int code = 0;         // the table's code; 3 for an incomplete zone
  int zone = 0;         // the incomplete zone
  std::string detail;   // the missing key (TB_2_TARIFDAUER_3), the time file's path, or the usage error
};

inline Fatal NumberedFatal(int code) { return {FatalCause::Numbered, code, 0, {}}; }
inline Fatal IncompleteZoneFatal(int zone, std::string key) {
  return {FatalCause::IncompleteZone, 3, zone, std::move(key)};
}
inline Fatal TimeFileFatal(FatalCause cause, std::string_view path) { return {cause, 0, 0, std::string(path)}; }
inline Fatal TraceWriteFatal() { return {FatalCause::TraceWrite, 0, 0, {}}; }
// detail: what is wrong and what is allowed.
inline Fatal UsageFatal(std::string detail) { return {FatalCause::Usage, 0, 0, std::move(detail)}; }

// The outcome of a step that can meet a fatal condition: ok, or the condition that ends the run.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Fatal fatal) : fatal_(std::move(fatal)) {}  // NOLINT: a fatal condition is a failed status

  bool ok() const { return !fatal_.has_value(); }
  const Fatal& fatal() const { return *fatal_; }

 private:
  std::optional<Fatal> fatal_;
};
