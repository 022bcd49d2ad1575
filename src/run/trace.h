// The debug trace: one time-stamped line per call into ZalDebug.dat in the current directory.
#pragma once

#include <string>
#include <string_view>

// Appends "dd.mm.yy hh:mm:ss : text \r\n". Callers test gRequest.debug first. A trace file that
// cannot be opened or written ends the run with exit code 255.
void TraceLog(std::string_view text);

// One line of the trace file, as TraceLog writes it.
std::string TraceLine(std::string_view date, std::string_view time, std::string_view text);
