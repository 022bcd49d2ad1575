#include "support/parse_line.h"

#include <algorithm>
#include <cstring>

#include "calls/line_reader.h"
#include "calls/time_file_line.h"

CallRecord ParseTimeFileLine(const Config& config, std::string_view line) {
  constexpr char kMarks[] = "+-()OK";
  char padded[kMaxLineLength + kLinePadding];
  const size_t length = std::min(line.size(), kMaxLineLength);
  for (size_t i = 0; i < sizeof padded; ++i) padded[i] = kMarks[i % (sizeof kMarks - 1)];
  if (length != 0) std::memcpy(padded, line.data(), length);
  CallDate date = CallDateOfLine(line);
  CallRecord call;
  if (!ParseCallLine(config, PaddedLine{{padded, length}}, StatusOfLine(line), date, WeekendOrHolidayOf(config, date),
                     call))
    return {};
  return call;
}
