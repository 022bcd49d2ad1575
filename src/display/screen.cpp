#include "display/screen.h"

#include <algorithm>
#include <cstring>

#include "display/live_fields.h"
#include "display/screen_layout.h"
#include "vocabulary/money.h"
#include "vocabulary/report_request.h"

namespace {

constexpr ScreenPosition kZoneCountPlace{8, 20};  // zone 0; zone i one row below zone i - 1
constexpr ScreenPosition kCallsPlace{8, 40};
constexpr ScreenPosition kSecondsPlace{9, 40};
constexpr ScreenPosition kUnitsPlace{10, 40};
constexpr ScreenPosition kCostPlace{11, 40};
constexpr ScreenPosition kAddressPlace{8, 60};
constexpr ScreenPosition kAreaCodePlace{9, 61};
constexpr ScreenPosition kCallSecondsPlace{10, 61};
constexpr ScreenPosition kStatusPlace{11, 61};
constexpr ScreenPosition kCallCostPlace{12, 60};

// The columns a field has before its text runs into the next field of its row, or off the row.
constexpr size_t kZoneCountRoom = 20;
constexpr size_t kLeftRoom = 20;
constexpr size_t kWideRoom = 21;

// Only zones with a name have a count on the screen.
bool ZoneIsNamed(const TariffZone& zone) { return zone.name.size() > 1; }

void DrawCells(Console& console, const CellWrite& cell) {
  console.WriteCells(cell.text, cell.row, cell.column, cell.attribute);
}

}  // namespace

void ProgressBar::Clear() {
  countdown = 0;
  phase = 1;
  std::memset(cells, ' ', sizeof cells);
}

int ProgressBar::Step() {
  if (countdown == 0) {
    countdown = kCells;
    phase = 1 - phase;
    return 0;
  }
  int column = countdown + kProgressBar.column - 1;
  cells[column - kProgressBar.column] = phase == 0 ? '.' : ' ';
  --countdown;
  return column;
}

StatusScreen::StatusScreen(Console& console, const Config& config, ScreenPace pace, int64_t (*now)())
    : console_(console), config_(config), pace_(pace), now_(now) {}

void StatusScreen::ForgetShown() { std::fill(std::begin(shown_), std::end(shown_), false); }

void StatusScreen::Draw(int kind) {
  kind_ = kind;
  unpainted_ = false;
  ForgetShown();
  latestBar_.Clear();
  shownBar_.Clear();
  lastBarColumn_ = -1;
  console_.Write("\n\n");
  for (const CellWrite& cell : UpperScreenCells(kind, config_.zones)) DrawCells(console_, cell);
  console_.CursorTo(kStatusLine.row, kStatusLine.column);
  console_.Write(StatusLabel(kind));
  console_.Flush();
  DrawCells(console_, BottomFrameCells());
  if (kind == AllNodesReport) {
    for (size_t k = 0; k < kNodeFigure.size(); ++k) {
      console_.CursorTo(7 + static_cast<int>(k), 2);
      console_.Write(kNodeFigure[k]);
      console_.Write("\n");
    }
  }
  // Paced, the frame goes out at once: the first paint may be a while away.
  if (pace_ == ScreenPace::Paced) console_.Flush();
  lastPaint_ = now_();
}

void StatusScreen::CallCounted(const CallTotals& totals, const CallRecord& call) {
  latestTotals_ = totals;
  latestCall_ = call;
  unpainted_ = true;
  if (kind_ == AllNodesReport) lastBarColumn_ = latestBar_.Step();
  if (pace_ == ScreenPace::EveryCall) return Paint();
  if (HasLongCallText(call) || PaintDue()) PaintLatest();
}

// Whether the call's own fields get a text longer than their shortest. Such a text leaves its
// tail behind when a shorter one follows (the fields are not blanked, as in every earlier
// version), and may run over the frame: it is painted at once, so that the screen shows the same
// remains as one painted after every call. Most calls have short texts; the exact text is made only
// for a cost near 100 or beyond.
bool StatusScreen::HasLongCallText(const CallRecord& call) const {
  if (call.connectSeconds >= 100000 || call.connectSeconds <= -10000) return true;
  if (call.units >= 1000 || call.units <= -100) return true;
  double amount = AmountOf(call.units, config_.unitPrice);
  if (amount > -9.99 && amount < 99.99) return false;
  std::string_view currency = config_.currency.view();
  return CallCostText(call.units, config_.unitPrice, currency).size > CallCostText(0, 0.0f, currency).size;
}

// Paced: the interval has passed, and the terminal has room for more, so that a slow terminal
// (a slow link, a scrolled-back window) gets fewer paints instead of holding the run up.
bool StatusScreen::PaintDue() {
  int64_t now = now_();
  if (now - lastPaint_ < kPaintIntervalMs) return false;
  lastPaint_ = now;
  return console_.ReadyForMore();
}

void StatusScreen::PaintLatest() {
  if (!unpainted_) return;
  Paint();
  console_.Flush();
}

void StatusScreen::Paint() {
  unpainted_ = false;
  PaintProgressBar();
  if (kind_ != AllNodesReport) PaintZoneCounts();
  PaintTotals();
  PaintCall();
  // The call's cost is always written, and last: the cursor ends where a full repaint leaves it.
  PutField(kCallCostPlace, kWideRoom,
           CallCostText(latestCall_.units, config_.unitPrice, config_.currency.view()).view());
}

void StatusScreen::PaintProgressBar() {
  if (kind_ != AllNodesReport) return;
  if (pace_ == ScreenPace::EveryCall) {
    if (lastBarColumn_ < 0) return;
    console_.CursorTo(kProgressBar.row, lastBarColumn_ == 0 ? kProgressBar.column : lastBarColumn_);
    if (lastBarColumn_ != 0) {
      console_.Write(std::string_view(&latestBar_.cells[lastBarColumn_ - kProgressBar.column], 1));
      console_.Flush();
    }
    lastBarColumn_ = -1;
    return;
  }
  for (int i = 0; i < ProgressBar::kCells; ++i) {
    if (latestBar_.cells[i] == shownBar_.cells[i]) continue;
    console_.CursorTo(kProgressBar.row, kProgressBar.column + i);
    console_.Write(std::string_view(&latestBar_.cells[i], 1));
  }
  shownBar_ = latestBar_;
}

bool StatusScreen::Changes(int slot, int64_t value) {
  if (shown_[slot] && shownNumber_[slot] == value) return false;
  shown_[slot] = true;
  shownNumber_[slot] = value;
  return true;
}

template <size_t N>
bool StatusScreen::TextChanges(int slot, Field<N>& shown, std::string_view value) {
  if (shown_[slot] && shown == value) return false;
  shown_[slot] = true;
  shown = value;
  return true;
}

// Writes a field's text at its place. A text longer than its room spills onto other fields, so
// afterwards no field is taken as shown.
void StatusScreen::PutField(ScreenPosition place, size_t room, std::string_view text, bool fromOutside) {
  console_.CursorTo(place.row, place.column);
  if (fromOutside) console_.WriteInput(text);
  else console_.Write(text);
  if (text.size() > room) ForgetShown();
}

void StatusScreen::PaintZoneCounts() {
  for (int i = 0; i < kZoneCount; ++i) {
    const int32_t calls = latestTotals_.zoneCalls[i];
    if (!ZoneIsNamed(config_.zones[i]) || !Changes(i, calls)) continue;
    PutField({kZoneCountPlace.row + i, kZoneCountPlace.column}, kZoneCountRoom, CountText(calls, 5).view());
  }
}

void StatusScreen::PaintTotals() {
  const CallTotals& totals = latestTotals_;
  if (Changes(kCalls, totals.calls)) PutField(kCallsPlace, kLeftRoom, CountText(totals.calls, 7).view());
  if (Changes(kSeconds, totals.seconds)) PutField(kSecondsPlace, kWideRoom, TotalSecondsText(totals.seconds).view());
  if (Changes(kUnits, totals.units)) PutField(kUnitsPlace, kWideRoom, CountText(totals.units, 7).view());
  // The cost follows the units: the price and the currency are fixed for the run.
  if (Changes(kCost, totals.units)) {
    PutField(kCostPlace, kWideRoom, TotalCostText(totals.units, config_.unitPrice, config_.currency.view()).view());
  }
}

void StatusScreen::PaintCall() {
  const CallRecord& call = latestCall_;
  if (TextChanges(kAddress, shownNodeName_, call.nodeName.view()))
    PutField(kAddressPlace, kWideRoom, AddressText(call.nodeName.view()).view(), true);
  if (TextChanges(kAreaCode, shownAreaCode_, call.areaCode.view()))
    PutField(kAreaCodePlace, kLeftRoom, AreaCodeText(call.areaCode.view(), call.areaCode.capacity()).view(), true);
  if (Changes(kCallSeconds, call.connectSeconds))
    PutField(kCallSecondsPlace, kLeftRoom, CallSecondsText(call.connectSeconds).view());
  if (Changes(kStatus, call.failed != 0)) PutField(kStatusPlace, kLeftRoom, CallStatusText(call.failed != 0).view());
}

// Long paths are shown as "..." and their last 47 characters.
void StatusScreen::WritePathTail(std::string_view path) {
  if (path.size() <= 47) return console_.WriteInput(path);
  console_.Write("...");
  console_.WriteInput(path.substr(path.size() - 47));
}

void StatusScreen::ShowTimeFilePath(std::string_view path) {
  PaintLatest();
  console_.CursorTo(kLogFileLine1.row, kLogFileLine1.column);
  console_.Write(std::string_view("                                                  ", 50));
  console_.CursorTo(kLogFileLine1.row, kLogFileLine1.column);
  WritePathTail(path);
}

void StatusScreen::ShowReportPath(std::string_view path) {
  PaintLatest();
  console_.CursorTo(kLogFileLine2.row, kLogFileLine2.column);
  WritePathTail(path);
}

void StatusScreen::ShowStatus(std::string_view text) {
  PaintLatest();
  console_.CursorTo(kStatusLine.row, kStatusLine.column);
  console_.Write(text);
}
