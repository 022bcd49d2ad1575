#include "display/screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "config/config.h"
#include "display/console.h"
#include "display/live_fields.h"
#include "display/number_text.h"
#include "display/screen_layout.h"
#include "run/report_request.h"

namespace {

// What the live fields show, so that a repaint writes only the fields whose text changes: the
// screen ends up exactly as if every field were written again, with a fraction of the output
// (ten million calls would otherwise send gigabytes to the terminal).
enum NumberSlot { kZone0, kCalls = kZone0 + kZoneCount, kSeconds, kUnits, kCost, kCallSeconds, kStatus, kSlotCount };
constexpr int64_t kUnknown = INT64_MIN;
constexpr int kLiveFieldCount = kSlotCount + 2;  // the numbers, the node name and the area code

// Where the live fields go.
constexpr std::array<CursorMove, kZoneCount> ZoneCountPlaces() {
  std::array<CursorMove, kZoneCount> places{};
  for (int i = 0; i < kZoneCount; ++i) places[i] = MoveTo(8 + i, 20);
  return places;
}
constexpr std::array<CursorMove, kZoneCount> kZoneCountPlaces = ZoneCountPlaces();
constexpr CursorMove kCallsPlace = MoveTo(8, 40);
constexpr CursorMove kSecondsPlace = MoveTo(9, 40);
constexpr CursorMove kUnitsPlace = MoveTo(10, 40);
constexpr CursorMove kCostPlace = MoveTo(11, 40);
constexpr CursorMove kAddressPlace = MoveTo(8, 60);
constexpr CursorMove kAreaCodePlace = MoveTo(9, 61);
constexpr CursorMove kCallSecondsPlace = MoveTo(10, 61);
constexpr CursorMove kStatusPlace = MoveTo(11, 61);
constexpr CursorMove kCallCostPlace = MoveTo(12, 60);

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

// Writes the move and the field's text at out. A text longer than the room up to the next field
// of its row (or the row's end) spills onto other fields, so afterwards nothing shown is taken for
// granted.
template <typename Writer>
char* PutField(char* out, const CursorMove& place, size_t room, Writer write) {
  std::memcpy(out, place.bytes, sizeof place.bytes);  // the whole array: a fixed-size copy is cheap
  char* text = out + place.size;
  char* end = write(text);
  if (static_cast<size_t>(end - text) > room) ForgetShownFields();
  return end;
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

char* PutZoneCounts(char* out) {
  for (int i = 0; i < kZoneCount; ++i) {
    int32_t calls = gConfig.zones[i].calls;
    if (gConfig.zones[i].name.size() > 1 && Changes(static_cast<NumberSlot>(kZone0 + i), calls))
      out = PutField(out, kZoneCountPlaces[i], 20, [&](char* at) { return PutInt(at, calls, 5); });
  }
  return out;
}

char* PutTotals(char* out, const CallTotals& totals) {
  float price = gConfig.einheitenPreis;
  std::string_view currency = gConfig.landesWaehrung.view();
  if (Changes(kCalls, totals.calls))
    out = PutField(out, kCallsPlace, 20, [&](char* at) { return PutInt(at, totals.calls, 7); });
  if (Changes(kSeconds, totals.seconds))
    out = PutField(out, kSecondsPlace, 21, [&](char* at) { return PutTotalSeconds(at, totals.seconds); });
  if (Changes(kUnits, totals.units))
    out = PutField(out, kUnitsPlace, 21, [&](char* at) { return PutInt(at, totals.units, 7); });
  if (Changes(kCost, totals.units))
    out = PutField(out, kCostPlace, 21, [&](char* at) { return PutTotalCost(at, totals.units, price, currency); });
  return out;
}

char* PutCall(char* out, const CallRecord& call) {
  if (Changes(g_shown.nodeNameKnown, g_shown.nodeName, call.nodeName.view()))
    out = PutField(out, kAddressPlace, 21, [&](char* at) { return PutAddress(at, call.nodeName.view()); });
  if (Changes(g_shown.areaCodeKnown, g_shown.areaCode, call.areaCode.view())) {
    // Padded to the field's capacity: a shorter code must not leave digits of the one before
    // (030 after 02421 would otherwise read 03021).
    std::string_view area = call.areaCode.view();
    out = PutField(out, kAreaCodePlace, 20, [&](char* at) {
      char* end = std::copy(area.begin(), area.end(), at);
      return std::fill_n(end, call.areaCode.capacity() - area.size(), ' ');
    });
  }
  if (Changes(kCallSeconds, call.connectSeconds))
    out = PutField(out, kCallSecondsPlace, 20, [&](char* at) { return PutCallSeconds(at, call.connectSeconds); });
  if (Changes(kStatus, call.failed != 0))
    out = PutField(out, kStatusPlace, 20, [&](char* at) { return PutCallStatus(at, call.failed); });
  return out;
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
  char fields[kLiveFieldCount * (32 + kLiveFieldRoom)];  // each with its cursor move
  char* end = fields;
  if (kind != NodeAlle) end = PutZoneCounts(end);
  end = PutTotals(end, totals);
  end = PutCall(end, call);
  ConsoleWrite(std::string_view(fields, static_cast<size_t>(end - fields)));
  // The call's cost is always written, and last: the cursor ends where a full repaint leaves it.
  char cost[kLiveFieldRoom];
  char* cost_end = PutCallCost(cost, call.units, gConfig.einheitenPreis, gConfig.landesWaehrung.view());
  MoveCursor(kCallCostPlace);
  ConsoleWrite(std::string_view(cost, static_cast<size_t>(cost_end - cost)));
  if (cost_end - cost > 21) ForgetShownFields();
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
