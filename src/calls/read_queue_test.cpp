#include "calls/read_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The item numbered n: its number in the call and, for every third one, as its dialled number.
ReadItem ItemNumbered(int n, std::string& number) {
  ReadItem item;
  item.call.connectSeconds = n;
  number = "+49-" + std::to_string(n);
  item.dialledNumber = n % 3 == 0 ? std::string_view(number) : std::string_view{};
  return item;
}

struct Pace {
  int pushPauseEvery = 0;  // the reading side pauses after every so many items (0: never)
  int popPauseEvery = 0;   // the counting side likewise
};

void PauseAfter(int n, int every) {
  if (every != 0 && n % every == every - 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Pushes count items and finishes with outcome in a thread of its own while this thread pops:
// the numbers popped, in order, and checks every dialled number on the way.
std::vector<int> PassThrough(int count, Pace pace, Status outcome, Status& popped) {
  auto queue = std::make_unique<ReadQueue>();
  std::thread reading([&] {
    std::string number;  // changed right after each push: the queue keeps its own copy
    for (int n = 0; n < count; ++n) {
      ASSERT_TRUE(queue->Push(ItemNumbered(n, number)));
      number = "overwritten";
      PauseAfter(n, pace.pushPauseEvery);
    }
    queue->Finish(std::move(outcome));
  });
  std::vector<int> numbers;
  while (ReadItem* item = queue->Pop()) {
    int n = item->call.connectSeconds;
    std::string expected;
    EXPECT_EQ(item->dialledNumber, ItemNumbered(n, expected).dialledNumber) << n;
    numbers.push_back(n);
    PauseAfter(static_cast<int>(numbers.size()), pace.popPauseEvery);
  }
  popped = queue->Outcome();
  reading.join();
  return numbers;
}

TEST(ReadQueue, EveryItemInOrderAcrossBatchesAndTheLastPartialBatch) {
  constexpr int kBatch = ReadQueue::kBatchSize;
  const struct {
    int count;
    Pace pace;
  } cases[] = {
      {0, {}},                                       // nothing but the outcome
      {1, {}},                                       // one partial batch
      {kBatch, {}},                                  // exactly one batch
      {kBatch + 1, {}},                              // a batch and one item
      {ReadQueue::kSlots * kBatch * 3 + 7, {}},      // around the ring, both sides at full speed
      {ReadQueue::kSlots * kBatch * 2 + 5, {0, 50}},  // a slow counting side: the ring fills up
      {ReadQueue::kSlots * kBatch * 2 + 5, {50, 0}},  // a slow reading side: the counting side waits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Status outcome;
    std::vector<int> numbers = PassThrough(c.count, c.pace, Status{}, outcome);
    ASSERT_EQ(static_cast<int>(numbers.size()), c.count);
    for (int n = 0; n < c.count; ++n) ASSERT_EQ(numbers[n], n);
    EXPECT_TRUE(outcome.ok());
  }
}

TEST(ReadQueue, TheReadingsOutcomeComesAfterItsItems) {
  Status outcome;
  std::vector<int> numbers = PassThrough(300, {}, TimeFileFatal(FatalCause::TimeFileRead, "line1.tim"), outcome);
  EXPECT_EQ(numbers.size(), 300u);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.fatal().cause, FatalCause::TimeFileRead);
  EXPECT_EQ(outcome.fatal().detail, "line1.tim");
}

TEST(ReadQueue, FlushedItemsArriveBeforeTheReadingGoesOn) {
  auto queue = std::make_unique<ReadQueue>();
  std::atomic<bool> seen{false};
  std::thread reading([&] {
    std::string number;
    for (int n = 0; n < 3; ++n) queue->Push(ItemNumbered(n, number));
    queue->Flush();  // as before a read that may wait for the mailer
    while (!seen.load()) std::this_thread::yield();
    queue->Push(ItemNumbered(3, number));
    queue->Finish(Status{});
  });
  for (int n = 0; n < 3; ++n) {
    ReadItem* item = queue->Pop();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->call.connectSeconds, n);
  }
  seen = true;
  ReadItem* last = queue->Pop();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->call.connectSeconds, 3);
  EXPECT_EQ(queue->Pop(), nullptr);
  reading.join();
}

TEST(ReadQueue, AStopInTheMiddleEndsAReadingThatWaitsForRoom) {
  for (int stopAfter : {0, 1, ReadQueue::kBatchSize, 3 * ReadQueue::kBatchSize + 1}) {
    SCOPED_TRACE(stopAfter);
    auto queue = std::make_unique<ReadQueue>();
    std::atomic<int> pushed{0};
    std::thread reading([&] {
      std::string number;
      // Far more than the ring holds: without the stop the reading would wait for room for good.
      for (int n = 0; n < 100 * ReadQueue::kSlots * ReadQueue::kBatchSize; ++n) {
        if (!queue->Push(ItemNumbered(n, number))) return;
        ++pushed;
      }
      ADD_FAILURE() << "the reading went on after the stop";
    });
    for (int n = 0; n < stopAfter; ++n) {
      ReadItem* item = queue->Pop();
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->call.connectSeconds, n);
    }
    queue->Stop();
    reading.join();
    EXPECT_LE(pushed.load(), stopAfter + (ReadQueue::kSlots + 1) * ReadQueue::kBatchSize);
    EXPECT_FALSE(queue->Push(ReadItem{}));
  }
}

}  // namespace
