#include "display/live_fields.h"

#include <cstring>

#include "display/number_text.h"
#include "util/field.h"
#include "util/money.h"

namespace {

// Appends text right-aligned in width columns (printf "%*s"). The fields' texts are short: their
// blanks go in one fixed-size copy, whose bytes behind them the text covers or leaves as scratch.
[[gnu::always_inline]] inline char* PutText(char* out, std::string_view text, size_t width = 0) {
  if (width > text.size()) {
    size_t blanks = width - text.size();
    if (blanks <= 32) std::memcpy(out, "                                ", 32);
    else std::memset(out, ' ', blanks);
    out += blanks;
  }
  if (text.size() <= 32) CopyShort(out, text.data(), text.size());
  else std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Currency texts are at most 3 characters (their field's capacity); a longer one is cut so that
// every field keeps within its room.
std::string_view Currency(std::string_view currency) { return currency.substr(0, 3); }

}  // namespace

char* PutTotalSeconds(NumberTextCache& cache, char* out, int32_t seconds) {
  return PutText(PutInt(cache, out, seconds, 7), " s");
}

char* PutTotalCost(NumberTextCache& cache, char* out, int32_t units, float unitPrice, std::string_view currency) {
  return PutText(PutFixed2(cache, out, AmountOf(units, unitPrice), 7), Currency(currency), 3);
}

char* PutAddress(char* out, std::string_view nodeName) { return PutText(out, nodeName.substr(0, 19), 19); }

char* PutCallSeconds(char* out, int32_t seconds) { return PutText(PutInt(out, seconds, 5), " sek."); }

char* PutCallStatus(char* out, int32_t failed) { return PutText(out, failed != 0 ? "FAILED" : "OK    "); }

char* PutCallCost(char* out, int32_t units, float unitPrice, std::string_view currency) {
  out = PutText(PutFixed2(out, AmountOf(units, unitPrice), 5), " ");
  out = PutText(PutText(out, Currency(currency)), " = ");
  return PutText(PutInt(out, units, 3), " Einh.");
}
