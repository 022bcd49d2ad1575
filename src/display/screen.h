// The full-screen status display: the frame drawn once per run, and the fields written into it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"
#include "config/config.h"
#include "display/console.h"
#include "display/live_fields.h"
#include "display/number_text.h"
#include "util/field.h"

// Fixed places of the status screen, as CursorTo takes them (row and column from 1).
struct ScreenPosition {
  int row;
  int column;
};
inline constexpr ScreenPosition kStatusLine{19, 18};    // behind "Statusmeldung: "
inline constexpr ScreenPosition kProgressBar{19, 49};   // the dots of the all-nodes report, to 19;79
inline constexpr ScreenPosition kLogFileLine1{14, 30};  // the time file being read
inline constexpr ScreenPosition kLogFileLine2{15, 30};  // the report file being written
inline constexpr ScreenPosition kClosingLine{21, 0};    // the run's closing line below the frame

// The status screen of one run, drawn on a console. It remembers what its live fields show, so
// that a repaint writes only the fields whose text changes: the screen ends up exactly as if every
// field were written again, with a fraction of the output (ten million calls would otherwise send
// gigabytes to the terminal). The unit price, the currency and the zone names come from config.
// The node name, the area code and the paths come from outside: they go out as text that never
// acts on the terminal.
class StatusScreen {
 public:
  StatusScreen(Console& console, const Config& config);

  // Draws the frame, labels and status label for the report kind (and the figure for kind 20).
  void Draw(int kind);
  // Repaints the live fields after a counted call: totals, zone counts, the call itself.
  void ShowCallStatus(const CallTotals& totals, const CallRecord& call, int kind);
  // One step of the dot row of the all-nodes report: dots grow from column 79 leftwards to column
  // 49, are then wiped from the right the same way, and so on, one step per call.
  void AdvanceProgressBar();
  // LogFileLine1: the time file being read (blanked first, long paths shown by their tail).
  void ShowTimeFilePath(std::string_view path);
  // LogFileLine2: the report file being written (not blanked first).
  void ShowReportPath(std::string_view path);
  // A message of the program's own behind "Statusmeldung: ".
  void ShowStatus(std::string_view text);

 private:
  enum NumberSlot { kCalls, kSeconds, kUnits, kCost, kCallSeconds, kStatus, kSlotCount };
  // Room for all live fields of one repaint (the numbers, node, area code and the call's cost),
  // each with its cursor move.
  static constexpr size_t kFieldsRoom = (kZoneCount + kSlotCount + 3) * (sizeof(CursorMove) + kLiveFieldRoom);

  // What the live fields show.
  struct ShownFields {
    int64_t number[kSlotCount];
    int32_t zoneCalls[kZoneCount] = {};
    uint32_t zoneCallsKnown;  // a bit for each zone whose count is shown
    bool nodeNameKnown;
    bool areaCodeKnown;
    Field<29> nodeName;
    Field<14> areaCode;
    bool pricingKnown;  // false until the first repaint after the screen was drawn
    float unitPrice;
    Field<3> currency;
  };

  void ForgetShownFields();
  void FindNamedZones();
  void ForgetIfPricingChanged();
  bool Changes(NumberSlot slot, int64_t value);
  template <typename Writer>
  char* PutField(char* out, const CursorMove& place, size_t room, Writer write);
  template <typename Writer>
  char* PutInputField(char* out, const CursorMove& place, size_t room, Writer write);
  char* PutZoneCounts(char* out, const CallTotals& totals);
  char* PutTotals(char* out, const CallTotals& totals);
  char* PutCall(char* out, const CallRecord& call);
  char* PutCallCostOf(char* out, int32_t units);
  char* StartFields();
  void EndFields(const char* end);
  void WritePathTail(std::string_view path);

  Console& console_;
  const Config& config_;
  ShownFields shown_;
  // The live fields of a repaint are built straight in the console's buffer, unless the
  // currency needs the console's conversion; then here, and written as text.
  bool fieldsDirect_ = true;
  // The call-cost field for the unit counts most calls have, made once per pricing.
  struct CallCostText {
    uint8_t length = 0;  // 0 while not made yet
    char text[31];
  };
  std::array<CallCostText, 64> callCosts_{};
  // The texts of the counts and totals: most repaints change only their last digits.
  struct NumberTexts {
    NumberTextCache zoneCalls[kZoneCount];
    NumberTextCache calls;
    NumberTextCache seconds;
    NumberTextCache units;
    NumberTextCache cost;
  };
  NumberTexts texts_;
  char* fieldsStart_ = nullptr;
  char ownFields_[kFieldsRoom];
  uint32_t namedZones_ = 0;  // a bit for each zone whose count is shown
  int progressCountdown_ = 0;
  int progressPhase_ = 1;
};
