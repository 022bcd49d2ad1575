#include "calls/read_queue.h"

#include <cstring>
#include <utility>

void ReadQueue::Append(Batch& batch, const ReadItem& item) {
  ReadItem& slot = batch.items[batch.count];
  slot = item;
  if (!item.dialledNumber.empty()) {
    char* kept = batch.dialledNumbers[batch.count];
    std::string_view number = item.dialledNumber.substr(0, kMaxLineLength);
    std::memcpy(kept, number.data(), number.size());
    slot.dialledNumber = {kept, number.size()};
  }
  ++batch.count;
}

bool ReadQueue::StartBatch() {
  const int slot = filling_slot_;
  // A full ring means the counting side is the slower one: rather than waking for every slot it
  // frees, the reading side waits until half the ring is free. The counting side frees the slots
  // in order, so with the last of them free the one to fill is free too.
  if (states_[slot].load(std::memory_order_acquire) == kFull)
    states_[(slot + kSlots / 2 - 1) % kSlots].wait(kFull, std::memory_order_acquire);
  states_[slot].wait(kFull, std::memory_order_acquire);
  if (stopped_.load(std::memory_order_acquire)) return false;
  filling_ = &batches_[slot];
  filling_->count = 0;
  filling_->last = false;
  filling_->ended = Status{};
  return true;
}

bool ReadQueue::PushToFreshBatch(const ReadItem& item) {
  if (stopped_.load(std::memory_order_acquire)) return false;
  Flush();
  if (!StartBatch()) return false;
  Append(*filling_, item);
  return true;
}

void ReadQueue::HandOn() {
  states_[filling_slot_].store(kFull, std::memory_order_release);
  states_[filling_slot_].notify_one();
  filling_slot_ = (filling_slot_ + 1) % kSlots;
  filling_ = nullptr;
}

void ReadQueue::Flush() {
  if (filling_ != nullptr && filling_->count > 0) HandOn();
}

void ReadQueue::Finish(Status outcome) {
  if (filling_ == nullptr && !StartBatch()) return;
  filling_->last = true;
  filling_->ended = std::move(outcome);
  HandOn();
}

ReadItem* ReadQueue::PopFromNextBatch() {
  for (;;) {
    if (done_) return nullptr;
    if (holding_) {
      Batch& held = batches_[taking_];
      if (held.last) {
        done_ = true;
        outcome_ = std::move(held.ended);
        return nullptr;
      }
      states_[taking_].store(kFree, std::memory_order_release);
      states_[taking_].notify_one();
      taking_ = (taking_ + 1) % kSlots;
      holding_ = false;
    }
    states_[taking_].wait(kFree, std::memory_order_acquire);
    holding_ = true;
    popped_ = 0;
    popLimit_ = batches_[taking_].count;
    if (popped_ < popLimit_) return &batches_[taking_].items[popped_++];
  }
}

void ReadQueue::Stop() {
  stopped_.store(true, std::memory_order_release);
  // Every slot free: the reading side, wherever it waits, wakes and then sees the stop.
  for (std::atomic<uint32_t>& state : states_) {
    state.store(kFree, std::memory_order_release);
    state.notify_all();
  }
}
