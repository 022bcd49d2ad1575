/*
 * Appends calls and nodes to a caller's string as CSV rows, one field after the other. Text fields
 * pass through AppendField, which quotes, doubles quotes and converts to UTF-8 in one pass;
 * numbers, dates and status words are written directly because they can hold no comma or quote.
 * Both kinds of row end in AppendCostAndEnd, so their last three columns agree. The order of the
 * calls is the order of the columns, and it must match the header rows.
 */
#include "reports/csv_export.h"

#include <charconv>
#include <cstdint>

#include "calls/time_file_line.h"
#include "util/calendar/calendar.h"
#include "util/text/cp437.h"
#include "util/text/text.h"
#include "vocabulary/money.h"

namespace {

// Quoting is decided on the code page 437 bytes: the conversion to UTF-8 touches only bytes from
// 0x80 on, never a comma, a quote, CR or LF.
void AppendField(std::string& out, std::string_view cp437, bool fromTimeFile) {
  // A time file's CR and LF come out as "?", so they need no quotes there; only a comma or a quote
  // does.
  bool quoted = cp437.find_first_of(fromTimeFile ? ",\"" : ",\"\r\n") != std::string_view::npos;
  if (quoted) out.push_back('"');
  for (char c : cp437) {
    char b = fromTimeFile ? ReportByteOf(c) : c;
    if (b == '"') out.push_back('"');
    // Plain char may be signed: without the cast, 0x84 would be negative and pass as ASCII.
    if (static_cast<unsigned char>(b) < 0x80) {
      out.push_back(b);
    } else {
      out.append(Cp437Glyph(static_cast<unsigned char>(b)));
    }
  }
  if (quoted) out.push_back('"');
}

void AppendNumber(std::string& out, int64_t value) {
  // The longest 64-bit value, the lowest negative one, takes 20 characters, so to_chars has room
  // for any value.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Two decimals with a point, whatever the locale: "0.35".
void AppendAmount(std::string& out, int64_t units, float unitPrice) {
  char digits[64];
  auto result = std::to_chars(digits, digits + sizeof digits, AmountOf(units, unitPrice), std::chars_format::fixed, 2);
  out.append(digits, result.ptr);
}

// The value with at least `width` digits, or `width` question marks when it is not known.
void AppendDatePart(std::string& out, int value, bool known, int width) {
  if (!known) return static_cast<void>(out.append(static_cast<size_t>(width), '?'));
  char digits[12];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  // 7 at width 2 has one digit and gets one zero, "07"; a value wider than width is written whole.
  if (end - digits < width) out.append(static_cast<size_t>(width - (end - digits)), '0');
  out.append(digits, end);
}

// Which parts of a call's two-digit date the calendar knows, and its full year.
struct DateParts {
  int fullYear;
  bool knownYear;
  bool knownMonth;
  bool knownDay;
};

DateParts PartsOf(const CallDate& date) {
  int fullYear = FullYear(date.year);
  bool knownMonth = date.month >= 1 && date.month <= 12;
  // An unknown month allows days up to 31, so 31.13.96 keeps its day, while 29.02.97 loses it
  // because that February has 28.
  int lastDay = knownMonth ? DaysInMonth(date.month, fullYear) : 31;
  return {fullYear, date.year >= 0 && date.year <= 99, knownMonth, date.day >= 1 && date.day <= lastDay};
}

// "YYYY-MM-DD,hh:mm:ss,weekday" of the call.
void AppendDateTimeAndWeekday(std::string& out, const CallRecord& call) {
  const CallDate& date = call.date;
  DateParts parts = PartsOf(date);
  AppendDatePart(out, parts.fullYear, parts.knownYear, 4);
  out.push_back('-');
  AppendDatePart(out, date.month, parts.knownMonth, 2);
  out.push_back('-');
  AppendDatePart(out, date.day, parts.knownDay, 2);
  out.push_back(',');
  out.append(TimeText(call.startSecond).view());
  out.push_back(',');
  // An incomplete date leaves the field empty; its commas are still written, so the later columns
  // keep their places.
  if (parts.knownYear && parts.knownMonth && parts.knownDay)
    out.append(kWeekdayNames[WeekdayOf(date.day, date.month, parts.fullYear)]);
}

const char* StatusWord(const CallRecord& call) {
  // Failure is tested first, so a failed call reads FAIL even when its status is Connected.
  if (call.failed != 0) return "FAIL";
  return call.status == Connected ? "TERMINAL" : "OK";
}

// ",units,cost,currency" and the row's end.
void AppendCostAndEnd(std::string& out, int64_t units, const Config& config) {
  out.push_back(',');
  AppendNumber(out, units);
  out.push_back(',');
  AppendAmount(out, units, config.unitPrice);
  out.push_back(',');
  AppendCsvField(out, config.currency);
  out.append("\r\n");
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view cp437) { AppendField(out, cp437, false); }

void AppendTimeFileCsvField(std::string& out, std::string_view cp437) { AppendField(out, cp437, true); }

void AppendCallCsvRow(std::string& out, const CallRecord& call, std::string_view dialledNumber,
                      const Config& config) {
  AppendDateTimeAndWeekday(out, call);
  out.push_back(',');
  AppendTimeFileCsvField(out, call.nodeName);
  out.push_back(',');
  AppendTimeFileCsvField(out, dialledNumber);
  out.push_back(',');
  AppendTimeFileCsvField(out, call.areaCode);
  out.push_back(',');
  AppendNumber(out, call.zone);
  out.push_back(',');
  // zone indexes config.zones, so a number outside the table gets an empty name; the number itself
  // is already written.
  if (call.zone >= 0 && call.zone < kZoneCount) AppendCsvField(out, config.zones[call.zone].name);
  out.push_back(',');
  out.append(StatusWord(call));
  out.push_back(',');
  AppendNumber(out, call.connectSeconds);
  AppendCostAndEnd(out, call.units, config);
}

void AppendNodeCsvRow(std::string& out, const NodeEntry& node, const Config& config) {
  AppendTimeFileCsvField(out, node.name);
  out.push_back(',');
  AppendNumber(out, node.calls);
  out.push_back(',');
  AppendNumber(out, node.seconds);
  AppendCostAndEnd(out, node.units, config);
}
