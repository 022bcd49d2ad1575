/*
 * Formats one trace line and appends it to the trace file, turning a failed open, write or close
 * into a fatal status.
 */
#include "vocabulary/trace.h"

#include <cerrno>

#include "util/calendar/calendar.h"
#include "util/files/output_file.h"

namespace {
constexpr char kTraceFile[] = "ZalDebug.dat";
}

std::string TraceLine(std::string_view date, std::string_view time, std::string_view text) {
  std::string line;
  line.reserve(date.size() + time.size() + text.size() + 8);
  line.append(date).append(" ").append(time).append(" : ").append(text).append(" \r\n");
  return line;
}

Status Trace::Log(std::string_view text) const {
  if (!on_) return {};
  // Cleared so that systemError below cannot carry an error left from before this call.
  errno = 0;
  OutputFile file(kTraceFile, "ab");
  bool written = file.ok() && file.Write(TraceLine(CurrentDate(), CurrentTime(), text));
  // Close stands first in the condition so that it runs even after a failed write.
  if (file.Close() && written) return {};
  Fatal failed = TraceWriteFatal();
  failed.path = kTraceFile;
  failed.systemError = errno;
  return failed;
}
