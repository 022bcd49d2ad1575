/*
 * Turns the local clock into German date and time texts, and works out leap years, month lengths
 * and weekdays by plain arithmetic. Each clock text takes its own reading through LocalNow, so
 * texts from separate calls can show different moments. The arithmetic takes years as given, so a
 * two-digit year goes through FullYear before it reaches DaysInMonth or WeekdayOf.
 */
#include "util/calendar/calendar.h"

#include <cstdio>
#include <ctime>

const char* const kWeekdayNames[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                      "Donnerstag", "Freitag", "Samstag"};
const char* const kWeekdayNamesUpper[7] = {"SONNTAG",    "MONTAG",  "DIENSTAG", "MITTWOCH",
                                           "DONNERSTAG", "FREITAG", "SAMSTAG"};
const char* const kMonthNames[12] = {"Januar", "Februar", "M\x84rz",     "April",
                                     "Mai",    "Juni",    "Juli",        "August",
                                     "September", "Oktober", "November", "Dezember"};

// Reads the clock anew on every call; the copy keeps us off the library's shared record.
static std::tm LocalNow() {
  // localtime_r need not load the time zone setting itself, so it is loaded first.
  tzset();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string LongDateTime() {
  std::tm t = LocalNow();
  char text[100];
  std::snprintf(text, sizeof text, "%s %d %s %d %02d:%02d:%02d", kWeekdayNames[t.tm_wday],
                t.tm_mday, kMonthNames[t.tm_mon], 1900 + t.tm_year, t.tm_hour, t.tm_min,
                t.tm_sec);
  return text;
}

std::string CurrentDate() {
  std::tm t = LocalNow();
  char text[100];
  // tm_year counts from 1900: in 2000 it is 100, and 2000 % 100 prints as "00".
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", t.tm_mday, t.tm_mon + 1,
                (1900 + t.tm_year) % 100);
  return text;
}

std::string CurrentTime() {
  std::tm t = LocalNow();
  char text[100];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

bool IsLeapYear(uint32_t year) {
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return year % 400 == 0;
}

int DaysInMonth(int month, int32_t year) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 4: case 6: case 9: case 11:
      return 30;
    case 2:
      return IsLeapYear(static_cast<uint32_t>(year)) ? 29 : 28;
    default:
      return 0;
  }
}

int FullYear(int two_digit_year) {
  return two_digit_year >= 80 ? 1900 + two_digit_year : 2000 + two_digit_year;
}

int WeekdayOf(int day, int month, int full_year) {
  // Sakamoto's method: constant work, no library call, so it is cheap enough for every line.
  static const int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // Any other month counts as January, which keeps the table index within range.
  if (month < 1 || month > 12) month = 1;
  // January and February count with the year before, so a leap day takes effect only from March
  // on. For 18.3.1996 the sum is 1996 + 499 - 19 + 4 + 2 + 18 = 2500, and 2500 % 7 = 1, Monday.
  int y = full_year - (month < 3 ? 1 : 0);
  int w = (y + y / 4 - y / 100 + y / 400 + kMonthOffset[month - 1] + day) % 7;
  // The remainder takes the sign of the sum, so a negative one is moved into 0 to 6.
  return w < 0 ? w + 7 : w;
}
