// Numbers out of the texts of the command line and of today's date.
#pragma once

#include <string_view>

// The decimal value of the leading part of a text (no digits give 0).
int NumberOf(std::string_view text);

struct DateParts {
  int day = 0;
  int month = 0;
  int year = 0;  // two digits
};

// Day, month and two-digit year of a "dd.mm.yy" text, cut at their fixed positions.
DateParts PartsOfDate(std::string_view ddmmyy);
