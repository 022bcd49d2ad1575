// The edge where report texts become files in the report directory.
#pragma once

#include <string>
#include <string_view>

#include "vocabulary/fatal.h"
#include "vocabulary/trace.h"

// kostLog + "/" + name; an empty kostLog means the current directory, so the name stands alone.
std::string ReportPath(std::string_view kostLog, std::string_view name);

// Opens path with mode ("ab+" for the reports a run appends to), writes bytes and closes it. Any
// failure to open, write or close is fatal error 2: a report is never lost silently.
Status WriteReportFile(const std::string& path, const char* mode, std::string_view bytes);

// Puts bytes in the place of the report at path in one step (ReplaceFile): a run stopped on the
// way leaves the earlier report or the complete new one, never a mix or an empty file. Any
// failure is fatal error 2.
Status ReplaceReportFile(const std::string& path, std::string_view bytes);

// Runs a writer's work between its trace lines "   <writer>: Start" and "   <writer>: Ende".
template <typename Work>
Status TracedWriter(const Trace& trace, std::string_view writer, Work work) {
  if (trace.on()) {
    if (Status traced = trace.Log("   " + std::string(writer) + ": Start"); !traced.ok()) return traced;
  }
  if (Status done = work(); !done.ok()) return done;
  if (!trace.on()) return {};
  return trace.Log("   " + std::string(writer) + ": Ende");
}
