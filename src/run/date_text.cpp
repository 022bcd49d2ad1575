/*
 * Reads numbers out of text, a date's three fields by their offsets 0, 3 and 6.
 */
#include "run/date_text.h"

#include "util/text/text.h"

int NumberOf(std::string_view text) { return static_cast<int>(DecimalPrefix(text)); }

DateParts PartsOfDate(std::string_view ddmmyy) {
  return {NumberOf(SubString(ddmmyy, 0, 2)), NumberOf(SubString(ddmmyy, 3, 2)), NumberOf(SubString(ddmmyy, 6, 2))};
}
