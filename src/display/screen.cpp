#include "display/screen.h"

#include <cstring>

#include "config/config.h"
#include "display/console.h"
#include "display/live_fields.h"
#include "display/screen_layout.h"
#include "run/report_request.h"

namespace {

// What the live fields show, so that a repaint writes only the fields whose text changes: the
// screen ends up exactly as if every field were written again, with a fraction of the output
// (ten million calls would otherwise send gigabytes to the terminal).
enum NumberSlot { kZone0, kCalls = kZone0 + kZoneCount, kSeconds, kUnits, kCost, kCallSeconds, kStatus, kSlotCount };
constexpr int64_t kUnknown = INT64_MIN;

struct ShownFields {
  int64_t number[kSlotCount];
  bool nodeNameKnown;
  bool areaCodeKnown;
  Field<29> nodeName;
  Field<14> areaCode;
  bool pricingKnown;  // false until the first repaint after the screen was drawn
  float unitPrice;
  Field<3> currency;
};
ShownFields g_shown;

void ForgetShownFields() {
  for (int64_t& n : g_shown.number) n = kUnknown;
  g_shown.nodeNameKnown = false;
  g_shown.areaCodeKnown = false;
  g_shown.pricingKnown = false;
}

// True when the slot does not show value yet; remembers that it will.
bool Changes(NumberSlot slot, int64_t value) {
  if (g_shown.number[slot] == value) return false;
  g_shown.number[slot] = value;
  return true;
}

template <size_t N>
bool Changes(bool& known, Field<N>& shown, std::string_view value) {
  if (known && shown.view() == value) return false;
  known = true;
  shown = value;
  return true;
}

// Writes a field's text. A text longer than the room up to the next field of its row (or the
// row's end) spills onto other fields, so afterwards nothing shown is taken for granted.
void WriteField(int row, int column, std::string_view text, size_t room) {
  CursorTo(row, column);
  ConsoleWrite(text);
  if (text.size() > room) ForgetShownFields();
}

// The unit price and the currency are fixed for a run; should they change, every cost differs.
void ForgetIfPricingChanged() {
  std::string_view currency = gConfig.landesWaehrung.view();
  if (g_shown.pricingKnown && std::memcmp(&g_shown.unitPrice, &gConfig.einheitenPreis, sizeof(float)) == 0 &&
      g_shown.currency == currency)
    return;
  ForgetShownFields();
  g_shown.pricingKnown = true;
  g_shown.unitPrice = gConfig.einheitenPreis;
  g_shown.currency = currency;
}

void ShowZoneCounts() {
  for (int i = 0; i < kZoneCount; ++i) {
    const TariffZone& zone = gConfig.zones[i];
    if (zone.name.size() > 1 && Changes(static_cast<NumberSlot>(kZone0 + i), zone.calls))
      WriteField(8 + i, 20, CountText(zone.calls, 5).view(), 20);
  }
}

void ShowTotals(const CallTotals& totals) {
  if (Changes(kCalls, totals.calls)) WriteField(8, 40, CountText(totals.calls, 7).view(), 20);
  if (Changes(kSeconds, totals.seconds)) WriteField(9, 40, TotalSecondsText(totals.seconds).view(), 21);
  if (Changes(kUnits, totals.units)) WriteField(10, 40, CountText(totals.units, 7).view(), 21);
  if (Changes(kCost, totals.units))
    WriteField(11, 40, TotalCostText(totals.units, gConfig.einheitenPreis, gConfig.landesWaehrung).view(), 21);
}

void ShowCall(const CallRecord& call) {
  if (Changes(g_shown.nodeNameKnown, g_shown.nodeName, call.nodeName.view()))
    WriteField(8, 60, AddressText(call.nodeName).view(), 21);
  if (Changes(g_shown.areaCodeKnown, g_shown.areaCode, call.areaCode.view()))
    WriteField(9, 61, call.areaCode.view(), 20);
  if (Changes(kCallSeconds, call.connectSeconds)) WriteField(10, 61, CallSecondsText(call.connectSeconds).view(), 20);
  if (Changes(kStatus, call.failed != 0)) WriteField(11, 61, CallStatusText(call.failed), 20);
  // Always written, and last: the cursor stays where a full repaint leaves it.
  WriteField(12, 60, CallCostText(call.units, gConfig.einheitenPreis, gConfig.landesWaehrung).view(), 21);
}

void DrawCells(const CellWrite& cell) { WriteCells(cell.text, cell.row, cell.column, cell.attribute); }

}  // namespace

void DrawScreen(int kind) {
  ForgetShownFields();
  ConsoleWrite("\n\n");
  for (const CellWrite& cell : UpperScreenCells(kind, gConfig.zones)) DrawCells(cell);
  CursorTo(kStatusLine.row, kStatusLine.column);
  ConsoleWrite(StatusLabel(kind));
  ConsoleFlush();
  DrawCells(BottomFrameCells());
  if (kind != NodeAlle) return;
  for (size_t k = 0; k < kNodeFigure.size(); ++k) {
    CursorTo(7 + static_cast<int>(k), 2);
    ConsoleWrite(kNodeFigure[k]);
    ConsoleWrite("\n");
  }
}

void ShowCallStatus(const CallTotals& totals, const CallRecord& call, int kind) {
  ForgetIfPricingChanged();
  if (kind != NodeAlle) ShowZoneCounts();
  ShowTotals(totals);
  ShowCall(call);
}

// Long paths are shown as "..." and their last 47 characters.
static void WritePathTail(std::string_view path) {
  if (path.size() <= 47) return ConsoleWrite(path);
  ConsoleWrite("...");
  ConsoleWrite(path.substr(path.size() - 47));
}

void ShowTimeFilePath(std::string_view path) {
  CursorTo(kLogFileLine1.row, kLogFileLine1.column);
  ConsoleWrite(std::string_view("                                                  ", 50));
  CursorTo(kLogFileLine1.row, kLogFileLine1.column);
  WritePathTail(path);
}

void ShowReportPath(std::string_view path) {
  CursorTo(kLogFileLine2.row, kLogFileLine2.column);
  WritePathTail(path);
}
