// The edge where report texts become files in the report directory.
#pragma once

#include <string>
#include <string_view>

// kostLog + "/" + name; an empty kostLog means the current directory, so the name stands alone.
std::string ReportPath(std::string_view kostLog, std::string_view name);

// Opens path with mode ("wb+" or "ab+"), writes bytes and closes it. Any failure to open, write
// or close ends the run with FatalError(2): a report is never lost silently.
void WriteReportFile(const std::string& path, const char* mode, std::string_view bytes);
