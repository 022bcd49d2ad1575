#include "support/parse_line.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "calls/line_reader.h"
#include "calls/time_file_line.h"

CallRecord ParseTimeFileLine(const Config& config, std::string_view line) {
  line = line.substr(0, kMaxLineLength);
  // A copy of exactly the line's size: a read past its end is one that AddressSanitizer reports.
  std::unique_ptr<char[]> copy(new char[line.size()]);
  std::copy(line.begin(), line.end(), copy.get());
  const std::string_view own(copy.get(), line.size());
  CallDate date = CallDateOfLine(own);
  CallRecord call;
  if (!ParseCallLine(config, own, StatusOfLine(own), date, WeekendOrHolidayOf(config, date), call)) return {};
  return call;
}
