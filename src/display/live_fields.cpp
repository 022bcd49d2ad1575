#include "display/live_fields.h"

#include <cstring>

#include "display/number_text.h"
#include "util/money.h"

namespace {

// Appends text right-aligned in width columns (printf "%*s").
char* PutText(char* out, std::string_view text, size_t width) {
  for (size_t i = text.size(); i < width; ++i) *out++ = ' ';
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

LiveText Finish(LiveText& live, const char* end) {
  live.size = static_cast<size_t>(end - live.text);
  return live;
}

// Currency texts are at most 3 characters (their field's capacity); a longer one is cut so that
// every field keeps within its buffer.
std::string_view Currency(std::string_view currency) { return currency.substr(0, 3); }

}  // namespace

LiveText CountText(int32_t value, int width) {
  LiveText live;
  return Finish(live, PutInt(live.text, value, width));
}

LiveText TotalSecondsText(int32_t seconds) {
  LiveText live;
  char* out = PutInt(live.text, seconds, 7);
  return Finish(live, PutText(out, " s", 0));
}

LiveText TotalCostText(int32_t units, float unitPrice, std::string_view currency) {
  LiveText live;
  char* out = PutFixed2(live.text, AmountOf(units, unitPrice), 7);
  return Finish(live, PutText(out, Currency(currency), 3));
}

LiveText AddressText(std::string_view nodeName) {
  LiveText live;
  return Finish(live, PutText(live.text, nodeName.substr(0, 19), 19));
}

LiveText CallSecondsText(int32_t seconds) {
  LiveText live;
  char* out = PutInt(live.text, seconds, 5);
  return Finish(live, PutText(out, " sek.", 0));
}

std::string_view CallStatusText(int32_t failed) { return failed != 0 ? "FAILED" : "OK    "; }

LiveText CallCostText(int32_t units, float unitPrice, std::string_view currency) {
  LiveText live;
  char* out = PutFixed2(live.text, AmountOf(units, unitPrice), 5);
  out = PutText(out, " ", 0);
  out = PutText(out, Currency(currency), 0);
  out = PutText(out, " = ", 0);
  out = PutInt(out, units, 3);
  return Finish(live, PutText(out, " Einh.", 0));
}
