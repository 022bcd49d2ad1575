#include "calls/read_queue.h"

#include <cstring>
#include <utility>

bool ReadQueue::WaitFree(int slot) {
  // A full ring means the counting side is the slower one: rather than waking for every slot it
  // frees, the reading side waits until half the ring is free. The counting side frees the slots
  // in order, so with the last of them free the one to fill is free too.
  if (states_[slot].load(std::memory_order_acquire) == kFull)
    states_[(slot + kSlots / 2 - 1) % kSlots].wait(kFull, std::memory_order_acquire);
  states_[slot].wait(kFull, std::memory_order_acquire);
  return !stopped_.load(std::memory_order_acquire);
}

ReadItem* ReadQueue::Next() {
  if (!claimed_) {
    if (!WaitFree(filling_)) return nullptr;
    claimed_ = true;
    batches_[filling_].count = 0;
  }
  Batch& batch = batches_[filling_];
  if (batch.count == kBatchSize) {
    Publish();
    return Next();
  }
  if (stopped_.load(std::memory_order_relaxed)) return nullptr;
  return &batch.items[batch.count++];
}

std::string_view ReadQueue::KeepDialledNumber(std::string_view number) {
  Batch& batch = batches_[filling_];
  char* kept = batch.dialledNumbers[batch.count - 1];
  number = number.substr(0, kMaxLineLength);
  if (!number.empty()) std::memcpy(kept, number.data(), number.size());
  return {kept, number.size()};
}

void ReadQueue::Publish() {
  if (!claimed_ || batches_[filling_].count == 0) return;
  states_[filling_].store(kFull, std::memory_order_release);
  states_[filling_].notify_one();
  filling_ = (filling_ + 1) % kSlots;
  claimed_ = false;
}

void ReadQueue::Finish(Status outcome) {
  if (!claimed_) {
    if (!WaitFree(filling_)) return;
    batches_[filling_].count = 0;
    claimed_ = true;
  }
  Batch& batch = batches_[filling_];
  batch.last = true;
  batch.ended = std::move(outcome);
  states_[filling_].store(kFull, std::memory_order_release);
  states_[filling_].notify_one();
  claimed_ = false;
}

ReadQueue::Batch* ReadQueue::Take() {
  if (done_) return nullptr;
  states_[taking_].wait(kFree, std::memory_order_acquire);
  Batch& batch = batches_[taking_];
  done_ = batch.last;
  return &batch;
}

void ReadQueue::Release() {
  states_[taking_].store(kFree, std::memory_order_release);
  states_[taking_].notify_one();
  taking_ = (taking_ + 1) % kSlots;
}

void ReadQueue::Stop() {
  stopped_.store(true, std::memory_order_release);
  // Every slot free: the reading side, wherever it waits, wakes and then sees the stop.
  for (std::atomic<uint32_t>& state : states_) {
    state.store(kFree, std::memory_order_release);
    state.notify_all();
  }
}
