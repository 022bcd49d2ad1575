// The hand-over from the side that reads, parses and selects the calls of the time files to the
// side that counts them and shows them: the reading side pushes finished items, the counting side
// pops them in the same order. Items travel in batches through a ring of a few slots, so that with
// the two sides in two threads neither waits for the other on every call.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "calls/call_record.h"
#include "calls/line_reader.h"
#include "vocabulary/fatal.h"

// One step of the reading, as the counting side sees it.
struct ReadItem {
  enum class Kind : uint8_t {
    FileOpening,   // the time file `file` is about to be opened
    FileStarted,   // it is open; its calls come next
    Call,          // a call to count `times` times (a week report counts a day of its list)
    FileFinished,  // it was read to its end
  };
  Kind kind = Kind::Call;
  uint8_t times = 1;
  int16_t file = 0;
  uint32_t line = 0;  // a call's line number in its time file; the lines a finished file had
  CallRecord call;
  // The number the call's line dialled (at most kMaxLineLength bytes are kept), empty unless the
  // counting side asks for it.
  std::string_view dialledNumber;
};

// Between one reading side and one counting side, each in a thread of its own.
class ReadQueue {
 public:
  static constexpr int kBatchSize = 128;
  static constexpr int kSlots = 4;

  // User-provided, so that making a queue does not zero the dialled numbers' room.
  ReadQueue() {}

  // Reading side. Copies item behind the items pushed before, with the text of its dialled number,
  // which need not outlive the call. Waits while every slot of the ring is full. False, and
  // nothing pushed, once the counting side has stopped: the reading should end.
  bool Push(const ReadItem& item) {
    if (filling_ != nullptr && filling_->count < kBatchSize && !stopped_.load(std::memory_order_relaxed)) {
      Append(*filling_, item);
      return true;
    }
    return PushToFreshBatch(item);
  }
  // Hands the items pushed so far on, so that the counting side sees them before the reading waits
  // for more input.
  void Flush();
  // The reading is over, with this outcome; it comes after every item pushed before.
  void Finish(Status outcome);

  // Counting side. The next item in the order pushed, the counting side's to change until the next
  // Pop; waits until there is one. Null once every item pushed before Finish was popped:
  // Outcome() then holds the reading's outcome.
  ReadItem* Pop() {
    if (popped_ < popLimit_) return &batches_[taking_].items[popped_++];
    return PopFromNextBatch();
  }
  Status Outcome() { return std::move(outcome_); }
  // The counting side gives up: Push answers false from now on, also to a reading side that waits.
  void Stop();

 private:
  struct Batch {
    ReadItem items[kBatchSize];
    int count = 0;
    bool last = false;  // the reading ended with this batch, as `ended` says
    Status ended;
    // The texts of the items' dialled numbers. Left uninitialised, so that a run which does not
    // ask for them never touches these pages.
    char dialledNumbers[kBatchSize][kMaxLineLength];
  };
  enum State : uint32_t { kFree, kFull };

  static void Append(Batch& batch, const ReadItem& item);
  bool PushToFreshBatch(const ReadItem& item);
  // Waits for the slot to fill next and starts filling it; false when the counting side stopped.
  bool StartBatch();
  // Hands the batch being filled on, even an empty one.
  void HandOn();
  ReadItem* PopFromNextBatch();

  Batch batches_[kSlots];
  std::atomic<uint32_t> states_[kSlots] = {};
  std::atomic<bool> stopped_{false};
  // Reading side: the slot to fill next and the batch being filled (null between batches).
  int filling_slot_ = 0;
  Batch* filling_ = nullptr;
  // Counting side: the slot being popped from and how far; the outcome once the last batch came.
  int taking_ = 0;
  bool holding_ = false;  // the slot `taking_` was taken and is not yet given back
  int popped_ = 0;
  int popLimit_ = 0;
  bool done_ = false;
  Status outcome_;
};
