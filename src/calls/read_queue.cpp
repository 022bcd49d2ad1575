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

bool ReadQueue::Claim() {
  if (!WaitFree(filling_)) return false;
  next_ = batches_[filling_].items;
  limit_ = next_ + kBatchSize;
  return true;
}

ReadItem* ReadQueue::NextInFreshBatch() {
  if (stopped_.load(std::memory_order_relaxed)) return nullptr;
  Publish();
  if (!Claim()) return nullptr;
  return next_++;
}

ReadQueue::Batch& ReadQueue::Filled() {
  Batch& batch = batches_[filling_];
  batch.count = static_cast<int>(next_ - batch.items);
  return batch;
}

std::string_view ReadQueue::KeepDialledNumber(std::string_view number) {
  Batch& batch = Filled();
  char* kept = batch.dialledNumbers[batch.count - 1];
  number = number.substr(0, kMaxLineLength);
  if (!number.empty()) std::memcpy(kept, number.data(), number.size());
  return {kept, number.size()};
}

void ReadQueue::Publish() {
  if (limit_ == nullptr || Filled().count == 0) return;
  states_[filling_].store(kFull, std::memory_order_release);
  states_[filling_].notify_one();
  filling_ = (filling_ + 1) % kSlots;
  next_ = limit_ = nullptr;
}

void ReadQueue::Finish(Status outcome) {
  if (limit_ == nullptr && !Claim()) return;
  Batch& batch = Filled();
  batch.last = true;
  batch.ended = std::move(outcome);
  states_[filling_].store(kFull, std::memory_order_release);
  states_[filling_].notify_one();
  next_ = limit_ = nullptr;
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
