// The hand-over from the thread that reads, parses and costs the time files to the thread that
// counts the calls and shows them: items in the order they were read, in batches through a ring
// of a few slots, so that neither thread waits for the other on every call.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "calls/call_record.h"
#include "calls/time_file_line.h"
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
  uint32_t line = 0;  // a call's line number in its time file
  CallRecord call;
  // Filled only when the counting side asks for it; the text is kept by whoever handed the item
  // out, for as long as the item lives.
  std::string_view dialledNumber;
};

class ReadQueue {
 public:
  static constexpr int kBatchSize = 128;
  struct Batch {
    ReadItem items[kBatchSize];
    int count = 0;
    bool last = false;  // the reading ended with this batch, as `ended` says
    Status ended;
    // The texts of the items' dialled numbers. Left uninitialised, so that a run which does not
    // ask for them never touches these pages.
    char dialledNumbers[kBatchSize][kMaxLineLength];
  };

  // User-provided, so that making a queue does not zero the dialled numbers' room.
  ReadQueue() {}

  // Reading side. The next item to fill, at the end of the batch being filled; null when the
  // counting side has stopped, so that reading should end. Asked for every call read: an item of
  // the batch being filled is handed out right here.
  ReadItem* Next() {
    if (next_ != limit_ && !stopped_.load(std::memory_order_relaxed)) return next_++;
    return NextInFreshBatch();
  }
  // Takes the item Next handed out last back.
  void Retract() { --next_; }
  // A copy of number that lives as long as the item Next handed out last.
  std::string_view KeepDialledNumber(std::string_view number);
  // Hands what was filled so far on, so that the counting side sees it before the reading waits.
  void Publish();
  // The reading is over, with this outcome.
  void Finish(Status outcome);

  // Counting side. The next batch, once it is there (Release hands its slot back), or null after
  // the last one; the counting side may work on its items until then.
  Batch* Take();
  void Release();
  // The counting side gives up; the reading ends at its next item.
  void Stop();

 private:
  static constexpr int kSlots = 4;
  enum State : uint32_t { kFree, kFull };
  // Waits until slot is free (reading side); false when the counting side has stopped.
  bool WaitFree(int slot);
  // Claims the slot to fill once it is free; false when the counting side has stopped.
  bool Claim();
  // Next, once the batch being filled is full or none is claimed.
  ReadItem* NextInFreshBatch();
  // The batch being filled, its count set from the items handed out.
  Batch& Filled();

  Batch batches_[kSlots];
  std::atomic<uint32_t> states_[kSlots] = {};
  std::atomic<bool> stopped_{false};
  int filling_ = 0;     // reading side: the slot being filled
  // Reading side: the items not yet handed out of the batch being filled, once its slot was
  // waited for until free; both null before.
  ReadItem* next_ = nullptr;
  ReadItem* limit_ = nullptr;
  int taking_ = 0;      // counting side: the slot to take next
  bool done_ = false;   // counting side: the last batch was taken
};
