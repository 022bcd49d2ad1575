#include "display/screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/live_fields.h"
#include "display/number_text.h"
#include "display/screen_layout.h"
#include "util/text.h"
#include "vocabulary/report_request.h"

namespace {

constexpr int64_t kUnknown = INT64_MIN;

// Where the live fields go. A field's move is copied as one word of kFieldMoveSize bytes, so it
// must not be longer; a place that made it longer would not compile.
constexpr size_t kFieldMoveSize = 8;
consteval CursorMove FieldMove(int row, int column) {
  CursorMove move = MoveTo(row, column);
  if (move.size > kFieldMoveSize) throw "a live field's cursor move is longer than a word";
  return move;
}
consteval std::array<CursorMove, kZoneCount> ZoneCountPlaces() {
  std::array<CursorMove, kZoneCount> places{};
  for (int i = 0; i < kZoneCount; ++i) places[i] = FieldMove(8 + i, 20);
  return places;
}
constexpr std::array<CursorMove, kZoneCount> kZoneCountPlaces = ZoneCountPlaces();
constexpr CursorMove kCallsPlace = FieldMove(8, 40);
constexpr CursorMove kSecondsPlace = FieldMove(9, 40);
constexpr CursorMove kUnitsPlace = FieldMove(10, 40);
constexpr CursorMove kCostPlace = FieldMove(11, 40);
constexpr CursorMove kAddressPlace = FieldMove(8, 60);
constexpr CursorMove kAreaCodePlace = FieldMove(9, 61);
constexpr CursorMove kCallSecondsPlace = FieldMove(10, 61);
constexpr CursorMove kStatusPlace = FieldMove(11, 61);
constexpr CursorMove kCallCostPlace = FieldMove(12, 60);

// A bit for each zone whose count differs between a and b: a call changes one zone's count, and
// the counts are compared four at a time to find it.
uint32_t DifferingCounts(const int32_t (&a)[kZoneCount], const int32_t (&b)[kZoneCount]) {
  static_assert(kZoneCount == 10, "three overlapping groups of four cover the zones");
#if defined(__SSE2__)
  auto equal = [&](int first) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + first));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + first));
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x, y)))) << first;
  };
  return ~(equal(0) | equal(4) | equal(6)) & ((1u << kZoneCount) - 1);
#else
  uint32_t differing = 0;
  for (int i = 0; i < kZoneCount; ++i) differing |= uint32_t{a[i] != b[i]} << i;
  return differing;
#endif
}

template <size_t N>
bool TextChanges(bool& known, Field<N>& shown, std::string_view value) {
  if (known && shown == value) return false;
  known = true;
  shown = value;
  return true;
}

void DrawCells(Console& console, const CellWrite& cell) {
  console.WriteCells(cell.text, cell.row, cell.column, cell.attribute);
}

}  // namespace

StatusScreen::StatusScreen(Console& console, const Config& config) : console_(console), config_(config) {
  ForgetShownFields();
  FindNamedZones();
}

// Only zones with a name have a count on the screen; the names label the frame, so they are
// looked at when it is drawn.
void StatusScreen::FindNamedZones() {
  namedZones_ = 0;
  for (int i = 0; i < kZoneCount; ++i)
    if (config_.zones[i].name.size() > 1) namedZones_ |= 1u << i;
}

void StatusScreen::ForgetShownFields() {
  for (int64_t& n : shown_.number) n = kUnknown;
  shown_.zoneCallsKnown = 0;
  shown_.nodeNameKnown = false;
  shown_.areaCodeKnown = false;
  shown_.pricingKnown = false;
}

// True when the slot does not show value yet; remembers that it will.
bool StatusScreen::Changes(NumberSlot slot, int64_t value) {
  if (shown_.number[slot] == value) return false;
  shown_.number[slot] = value;
  return true;
}

// Writes the move and the field's text at out. A text longer than the room up to the next field
// of its row (or the row's end) spills onto other fields, so afterwards nothing shown is taken for
// granted.
template <typename Writer>
char* StatusScreen::PutField(char* out, const CursorMove& place, size_t room, Writer write) {
  std::memcpy(out, place.bytes, kFieldMoveSize);  // one word, the move and perhaps scratch behind it
  char* text = out + place.size;
  char* end = write(text);
  if (static_cast<size_t>(end - text) > room) ForgetShownFields();
  return end;
}

// PutField for a text from a time file. It joins the fields like any other; should it hold a
// control byte, or a byte the console converts, the fields before its text are handed on, the text
// goes its own way to the console, which shows such bytes as text, and the fields start again.
template <typename Writer>
char* StatusScreen::PutInputField(char* out, const CursorMove& place, size_t room, Writer write) {
  char* end = PutField(out, place, room, write);
  char* text = out + place.size;
  std::string_view shown(text, static_cast<size_t>(end - text));
  if (console_.ShowsInputAsIs(shown)) return end;
  std::string input(shown);  // the console's buffer may be where it stands
  EndFields(text);
  console_.WriteInput(input);
  return StartFields();
}

// Where the fields of a repaint are built: in place in the console's buffer, or in our own.
char* StatusScreen::StartFields() {
  fieldsStart_ = fieldsDirect_ ? console_.Room(kFieldsRoom) : ownFields_;
  return fieldsStart_;
}

// Hands the fields built since StartFields on; the last cursor move among them was to the call's
// cost, which is always written last.
void StatusScreen::EndFields(const char* end) {
  if (fieldsDirect_) return console_.Took(end, kCallCostPlace);
  console_.Write(std::string_view(fieldsStart_, static_cast<size_t>(end - fieldsStart_)));
}

// The unit price and the currency are fixed for a run; should they change, every cost differs.
void StatusScreen::ForgetIfPricingChanged() {
  std::string_view currency = config_.landesWaehrung.view();
  if (shown_.pricingKnown && std::memcmp(&shown_.unitPrice, &config_.einheitenPreis, sizeof(float)) == 0 &&
      shown_.currency == currency)
    return;
  ForgetShownFields();
  shown_.pricingKnown = true;
  shown_.unitPrice = config_.einheitenPreis;
  shown_.currency = currency;
  fieldsDirect_ = console_.GoesOutAsIs(currency);
  for (CallCostText& cost : callCosts_) cost.length = 0;
}

char* StatusScreen::PutCallCostOf(char* out, int32_t units) {
  float price = config_.einheitenPreis;
  std::string_view currency = config_.landesWaehrung.view();
  if (units < 0 || static_cast<size_t>(units) >= callCosts_.size()) return PutCallCost(out, units, price, currency);
  CallCostText& cached = callCosts_[static_cast<size_t>(units)];
  if (cached.length != 0) {
    std::memcpy(out, cached.text, sizeof cached.text);  // one fixed-size copy; the field has the room
    return out + cached.length;
  }
  char* end = PutCallCost(out, units, price, currency);
  auto length = static_cast<size_t>(end - out);
  if (length <= sizeof cached.text) {
    std::memcpy(cached.text, out, length);
    cached.length = static_cast<uint8_t>(length);
  }
  return end;
}

char* StatusScreen::PutZoneCounts(char* out, const CallTotals& totals) {
  uint32_t changed = (DifferingCounts(totals.zoneCalls, shown_.zoneCalls) | ~shown_.zoneCallsKnown) & namedZones_;
  for (; changed != 0; changed &= changed - 1) {
    int i = __builtin_ctz(changed);
    int32_t calls = totals.zoneCalls[i];
    shown_.zoneCalls[i] = calls;
    shown_.zoneCallsKnown |= 1u << i;
    out = PutField(out, kZoneCountPlaces[i], 20, [&](char* at) { return PutInt(texts_.zoneCalls[i], at, calls, 5); });
  }
  return out;
}

char* StatusScreen::PutTotals(char* out, const CallTotals& totals) {
  if (Changes(kCalls, totals.calls))
    out = PutField(out, kCallsPlace, 20, [&](char* at) { return PutInt(texts_.calls, at, totals.calls, 7); });
  if (Changes(kSeconds, totals.seconds))
    out = PutField(out, kSecondsPlace, 21, [&](char* at) { return PutTotalSeconds(texts_.seconds, at, totals.seconds); });
  if (Changes(kUnits, totals.units))
    out = PutField(out, kUnitsPlace, 21, [&](char* at) { return PutInt(texts_.units, at, totals.units, 7); });
  if (Changes(kCost, totals.units)) {
    out = PutField(out, kCostPlace, 21, [&](char* at) {
      return PutTotalCost(texts_.cost, at, totals.units, config_.einheitenPreis, config_.landesWaehrung.view());
    });
  }
  return out;
}

char* StatusScreen::PutCall(char* out, const CallRecord& call) {
  std::string_view node = call.nodeName.view();
  if (TextChanges(shown_.nodeNameKnown, shown_.nodeName, node))
    out = PutInputField(out, kAddressPlace, 21, [&](char* at) { return PutAddress(at, node); });
  if (TextChanges(shown_.areaCodeKnown, shown_.areaCode, call.areaCode.view())) {
    // Padded to the field's capacity: a shorter code must not leave digits of the one before
    // (030 after 02421 would otherwise read 03021).
    std::string_view area = call.areaCode.view();
    out = PutInputField(out, kAreaCodePlace, 20, [&](char* at) {
      CopyShort<decltype(CallRecord::areaCode)::capacity()>(at, area.data(), area.size());
      std::memcpy(at + area.size(), "                ", 16);  // one fixed-size copy; the rest is scratch
      return at + call.areaCode.capacity();
    });
  }
  if (Changes(kCallSeconds, call.connectSeconds))
    out = PutField(out, kCallSecondsPlace, 20, [&](char* at) { return PutCallSeconds(at, call.connectSeconds); });
  if (Changes(kStatus, call.failed != 0))
    out = PutField(out, kStatusPlace, 20, [&](char* at) { return PutCallStatus(at, call.failed); });
  return out;
}

void StatusScreen::Draw(int kind) {
  ForgetShownFields();
  FindNamedZones();
  progressCountdown_ = 0;
  progressPhase_ = 1;
  console_.Write("\n\n");
  for (const CellWrite& cell : UpperScreenCells(kind, config_.zones)) DrawCells(console_, cell);
  console_.CursorTo(kStatusLine.row, kStatusLine.column);
  console_.Write(StatusLabel(kind));
  console_.Flush();
  DrawCells(console_, BottomFrameCells());
  if (kind != NodeAlle) return;
  for (size_t k = 0; k < kNodeFigure.size(); ++k) {
    console_.CursorTo(7 + static_cast<int>(k), 2);
    console_.Write(kNodeFigure[k]);
    console_.Write("\n");
  }
}

void StatusScreen::ShowCallStatus(const CallTotals& totals, const CallRecord& call, int kind) {
  ForgetIfPricingChanged();
  char* end = StartFields();
  if (kind != NodeAlle) end = PutZoneCounts(end, totals);
  end = PutTotals(end, totals);
  end = PutCall(end, call);
  // The call's cost is always written, and last: the cursor ends where a full repaint leaves it.
  end = PutField(end, kCallCostPlace, 21, [&](char* at) { return PutCallCostOf(at, call.units); });
  EndFields(end);
}

void StatusScreen::AdvanceProgressBar() {
  if (progressCountdown_ == 0) {
    progressCountdown_ = 31;
    console_.CursorTo(kProgressBar.row, kProgressBar.column);
    progressPhase_ = 1 - progressPhase_;
    return;
  }
  console_.CursorTo(kProgressBar.row, progressCountdown_ + kProgressBar.column - 1);
  console_.Write(progressPhase_ == 0 ? "." : " ");
  console_.Flush();
  --progressCountdown_;
}

// Long paths are shown as "..." and their last 47 characters.
void StatusScreen::WritePathTail(std::string_view path) {
  if (path.size() <= 47) return console_.WriteInput(path);
  console_.Write("...");
  console_.WriteInput(path.substr(path.size() - 47));
}

void StatusScreen::ShowTimeFilePath(std::string_view path) {
  console_.CursorTo(kLogFileLine1.row, kLogFileLine1.column);
  console_.Write(std::string_view("                                                  ", 50));
  console_.CursorTo(kLogFileLine1.row, kLogFileLine1.column);
  WritePathTail(path);
}

void StatusScreen::ShowReportPath(std::string_view path) {
  console_.CursorTo(kLogFileLine2.row, kLogFileLine2.column);
  WritePathTail(path);
}

void StatusScreen::ShowStatus(std::string_view text) {
  console_.CursorTo(kStatusLine.row, kStatusLine.column);
  console_.Write(text);
}
