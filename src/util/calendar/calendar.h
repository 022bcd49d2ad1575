// Calendar and clock: today's date and time as text in local time, the German weekday and month
// names, leap years, month lengths, and the rule that turns a two-digit year into a full one.
#pragma once

#include <cstdint>
#include <string>

// Index 0 = Sunday, as the weekday number of the broken-down time.
extern const char* const kWeekdayNames[7];
extern const char* const kWeekdayNamesUpper[7];
// Index 0 = January; "M\x84rz" carries the code page 437 umlaut.
extern const char* const kMonthNames[12];

// "Montag 18 M\x84rz 1996 19:38:44": weekday, day without leading zero, month, year, time.
std::string LongDateTime();
// "dd.mm.yy" of today, always 8 characters.
std::string CurrentDate();
// "hh:mm:ss" of now, always 8 characters.
std::string CurrentTime();

// The Gregorian rule, applied to the number exactly as given (so 96 and 0 are leap years).
bool IsLeapYear(uint32_t year);
// Days of month 1-12 in the given year; 0 for any other month number.
int DaysInMonth(int month, int32_t year);

// A two-digit year yy stands for 19yy when yy is 80 or more, else for 20yy.
int FullYear(int two_digit_year);
// 0 = Sunday ... 6 = Saturday for a date of the Gregorian calendar.
int WeekdayOf(int day, int month, int full_year);
