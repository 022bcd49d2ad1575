// The full-screen status display: the frame drawn once per run, and the live fields written into
// it as calls are counted.
#pragma once

#include <cstdint>
#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"
#include "config/config.h"
#include "display/console.h"
#include "util/text/field.h"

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

// How often the live fields reach the terminal.
enum class ScreenPace {
  EveryCall,  // after every counted call, as the original did on its video memory
  Paced,      // at most every kPaintInterval, and whenever anything else is written
};
inline constexpr int64_t kPaintIntervalMs = 40;

// The dot row of the all-nodes report: dots grow from column 79 leftwards to column 49, are then
// wiped from the right the same way, and so on, one step per call; a step at the turn moves the
// cursor to column 49 and writes nothing.
struct ProgressBar {
  static constexpr int kCells = 31;
  int countdown = 0;
  int phase = 1;
  char cells[kCells];  // what the row shows, column 49 first
  ProgressBar() { Clear(); }
  void Clear();
  // One step; the column (from 1) it wrote, or 0 for a turn.
  int Step();
};

// The status screen of one run, drawn on a console. Counted calls only update the latest state;
// a paint writes the fields whose value differs from what they show. With ScreenPace::EveryCall
// every call is painted, which is the byte stream of earlier versions; paced, a paint happens
// when kPaintIntervalMs have passed since the last one and the terminal has taken that one, and
// before anything else is written to the screen, so that the screen always ends as if every call
// had been painted. The unit price, the currency and the zone names come from config. The node
// name, the area code and the paths come from outside: they go out as text that never acts on the
// terminal.
class StatusScreen {
 public:
  // now: the milliseconds clock that paces the paints.
  StatusScreen(Console& console, const Config& config, ScreenPace pace, int64_t (*now)());

  // Draws the frame, labels and status label for the report kind (and the figure for kind 20).
  void Draw(int kind);
  // A call was counted: the totals and the call become the latest state (and the progress bar
  // steps in the all-nodes report).
  void CallCounted(const CallTotals& totals, const CallRecord& call);
  // Writes what differs between the latest state and the screen, and hands it to the terminal.
  void PaintLatest();
  // LogFileLine1: the time file being read (blanked first, long paths shown by their tail).
  void ShowTimeFilePath(std::string_view path);
  // LogFileLine2: the report file being written (not blanked first).
  void ShowReportPath(std::string_view path);
  // A message of the program's own behind "Statusmeldung: ".
  void ShowStatus(std::string_view text);

 private:
  // The live fields in the order a paint writes them: the zone counts, then these. The call's
  // cost, written last, is always written.
  enum FieldSlot {
    kCalls = kZoneCount, kSeconds, kUnits, kCost, kAddress, kAreaCode, kCallSeconds, kStatus, kSlotCount
  };

  bool HasLongCallText(const CallRecord& call) const;
  bool PaintDue();
  void Paint();
  void PaintProgressBar();
  void PaintZoneCounts();
  void PaintTotals();
  void PaintCall();
  bool Changes(int slot, int64_t value);
  template <size_t N>
  bool TextChanges(int slot, Field<N>& shown, std::string_view value);
  void PutField(ScreenPosition place, size_t room, std::string_view text, bool fromOutside = false);
  void ForgetShown();
  void WritePathTail(std::string_view path);

  Console& console_;
  const Config& config_;
  const ScreenPace pace_;
  int64_t (*now_)();
  int kind_ = 0;
  bool unpainted_ = false;  // whether a call was counted since the last paint
  // The latest state: what the live fields are to show. Kept as the records themselves, so that a
  // counted call costs one copy of each.
  CallTotals latestTotals_;
  CallRecord latestCall_;
  // What the fields show: the value each was last written with, and whether it still shows it
  // (none after the frame is drawn, or after a text longer than its room spilled onto others).
  int64_t shownNumber_[kSlotCount] = {};
  bool shown_[kSlotCount] = {};
  Field<29> shownNodeName_;
  Field<14> shownAreaCode_;
  ProgressBar latestBar_;
  ProgressBar shownBar_;
  int lastBarColumn_ = -1;  // every-call mode: the step the latest call made, -1 for none
  int64_t lastPaint_ = 0;
};
