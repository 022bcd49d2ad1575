// One line of the mailer's time file turned into a CallRecord: the call's date and whether it falls
// on a weekend or holiday, its start time, the dialled codes, the remote node and the duration.
#pragma once

#include <cstdint>
#include <string_view>

#include "calls/call_record.h"
#include "calls/line_reader.h"
#include "config/config.h"

// The decimal value of the two characters from column on, read as a decimal prefix ("08" gives
// 8, " 5" gives 5). Two digits, by far the most common case, are read right here.
int DecimalPrefixOfTwo(std::string_view text, size_t column);
inline int TwoColumnNumber(std::string_view text, size_t column) {
  if (column + 2 <= text.size()) {
    unsigned tens = static_cast<unsigned char>(text[column]) - unsigned{'0'};
    unsigned ones = static_cast<unsigned char>(text[column + 1]) - unsigned{'0'};
    if (tens < 10 && ones < 10) return static_cast<int>(tens * 10 + ones);
  }
  return DecimalPrefixOfTwo(text, column);
}

// The kind of line from its status word at column 22; None for every other line.
CallStatus StatusOfLine(std::string_view line);
// The date numbers of columns 0 to 10.
CallDate CallDateOfLine(std::string_view line);

// The dd.mm.yy text of a date, each number as "%02d" prints it.
Field<14> DateText(const CallDate& date);
// 1 when the date falls on a Saturday, a Sunday or a holiday of the configuration, else 0.
int WeekendOrHolidayOf(const Config& config, const CallDate& date);

// The second after midnight at which a call of connectSeconds began when it ended at endTime
// (hh:mm:ss): 10 seconds earlier still, folded into the day when it falls before midnight.
int32_t StartSecondOf(std::string_view endTime, int32_t connectSeconds);
// A second of the day as hh:mm:ss.
Field<9> TimeText(int32_t secondOfDay);
// Seconds since midnight of an hh:mm:ss text.
int SecondOfDay(std::string_view time);

// The number a call line dialled: the word after "Mailed " or "Connected to " (column 22) up to the
// next blank, such as "+49-30-1234567" or "0241123456"; empty when the line names none. Only the
// CSV export asks for it, so it is read from the line when needed and not kept in CallRecord.
std::string_view DialledNumberOf(std::string_view line, CallStatus status);

// The CallRecord of one line whose status, date numbers and weekend-or-holiday flag the caller has
// already worked out, so that the time-file loop works them out once (the flag once a day), into
// a record the caller holds (every field but zone and units is set, those to 0); false, leaving
// call half-written, when the line holds no call. Only the line's own bytes are read, and of a
// longer line only its first 199, as the reader hands them out.
bool ParseCallLine(const Config& config, std::string_view line, CallStatus status, const CallDate& date,
                   int weekendOrHoliday, CallRecord& call);
