#include "run/trace.h"

#include <string>

#include "display/console.h"
#include "run/fatal_error.h"
#include "util/calendar.h"
#include "util/output_file.h"

namespace {
constexpr char kTraceFile[] = "ZalDebug.dat";
}

std::string TraceLine(std::string_view date, std::string_view time, std::string_view text) {
  std::string line;
  line.reserve(date.size() + time.size() + text.size() + 8);
  line.append(date).append(" ").append(time).append(" : ").append(text).append(" \r\n");
  return line;
}

void TraceLog(std::string_view text) {
  // Opened and closed for every line, so each line is in the file even if the run ends next.
  OutputFile file(kTraceFile, "ab");
  bool written = file.ok() && file.Write(TraceLine(CurrentDate(), CurrentTime(), text));
  if (file.Close() && written) return;
  ConsoleWrite("\xFE Fataler Fehler : Logging nicht m\x94glich !!\n");
  EndProcess(255);
}
