/*
 * Builds the text blocks that several reports share, by way of AppendFormat, which grows a string
 * by printf-formatted text. FigureLines and FooterLines each fill a fresh string and return it, so
 * they keep no state and leave the writing to their callers.
 */
#include "reports/report_text.h"

#include <cstdarg>
#include <cstdio>

#include "vocabulary/money.h"
#include "vocabulary/product_texts.h"

void AppendFormat(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list sizing;
  // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the second
  // pass.
  va_copy(sizing, args);
  int length = std::vsnprintf(nullptr, 0, format, sizing);
  va_end(sizing);
  if (length > 0) {
    size_t start = out.size();
    // One byte more than the text, for the zero byte that vsnprintf writes; the last resize drops
    // it again.
    out.resize(start + static_cast<size_t>(length) + 1);
    std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, args);
    out.resize(start + static_cast<size_t>(length));
  }
  va_end(args);
}

const char kBoxLine[] = "/*****************************************************************************/\r\n";

std::string FigureLines(int32_t calls, int64_t units, int64_t seconds, const Config& config) {
  std::string out;
  AppendFormat(out,
               "  # Anzahl der ausgegangenen Anrufe ........... : %6d Anrufe\r\n"
               "  # Anzahl der verbrauchten Einheiten ......... : %6lld Einheit(en)\r\n"
               "  # Anzahl der Connectsekunden ................ : %6lld Sekunden\r\n"
               "  \xFA Preis zu entrichten an die Tele*om ........ : %6.2f %s\r\n",
               calls, static_cast<long long>(units), static_cast<long long>(seconds), AmountOf(units, config.unitPrice), config.currency.c_str());
  return out;
}

std::string FooterLines(int dateIndent, std::string_view dateText) {
  std::string out;
  // The date is a view that need not end in a zero byte, hence its explicit length.
  AppendFormat(out, "%18sZalvaris V%s%s\r\n%*s%.*s\r\n\r\n", "", kProgramVersion, kMakerNotice, dateIndent, "",
               static_cast<int>(dateText.size()), dateText.data());
  return out;
}
