/*
 * Exercises the platform helpers against the real system, using temporary paths, /dev/null and a
 * pipe. Tests that change process-wide state, the tone log variable and descriptor 0, undo it
 * before their final check, so that a failed comparison does not disturb later tests.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/directory_lock.h"
#include "platform/monotonic_clock.h"
#include "platform/terminal.h"
#include "platform/tone.h"

TEST(Tone, ToneLogRecordsEveryToneInsteadOfSounding) {
  char path[] = "/tmp/zalvaris-tone-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  setenv("ZALVARIS_TONE_LOG", path, 1);
  Beep(1000, 20);
  Beep(1400, 20);
  unsetenv("ZALVARIS_TONE_LOG");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  unlink(path);
  EXPECT_EQ(text.str(), "1000 Hz 20 ms\n1400 Hz 20 ms\n");
}

TEST(Terminal, PositionReports) {
  // Reports count rows from 1 and the result counts from 0, so 22 becomes 21; -1 marks a report
  // that cannot be used.
  EXPECT_EQ(RowOfPositionReport("\x1b[22;1R"), 21);
  EXPECT_EQ(RowOfPositionReport("\x1b[1;80R"), 0);
  EXPECT_EQ(RowOfPositionReport("\x1b[;1R"), -1);
  EXPECT_EQ(RowOfPositionReport("\x1b[0;1R"), -1);
  EXPECT_EQ(RowOfPositionReport("\x1b[5R"), -1);
  EXPECT_EQ(RowOfPositionReport("x[5;1R"), -1);
  EXPECT_EQ(RowOfPositionReport("\x1b[99999999999;1R"), -1);
}

TEST(Terminal, NoWaitAndImpliedRowWithoutATerminal) {
  int saved = dup(0);
  int null_input = open("/dev/null", O_RDONLY);
  ASSERT_GE(null_input, 0);
  dup2(null_input, 0);
  close(null_input);
  WaitForKeyPress();  // returns at once instead of waiting for a key
  // With no terminal to ask, the row passed in comes back.
  int row = CursorRow(7);
  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(row, 7);
}

TEST(MonotonicClock, NeverRunsBackwards) {
  int64_t first = MillisecondsSinceStart();
  usleep(5000);
  int64_t second = MillisecondsSinceStart();
  EXPECT_GE(first, 0);
  // Cutting both readings down to whole milliseconds cannot hide the pause: times at least 5 ms
  // apart still differ by 5 or more.
  EXPECT_GE(second - first, 5);
}

// flock belongs to the open directory: a second opening, in this process or another, finds it
// busy until the first lets go.
TEST(DirectoryLock, OneHolderAtATime) {
  char pattern[] = "/tmp/zalvaris-lock-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  {
    DirectoryLock first;
    ASSERT_EQ(first.TryTake(directory), LockAttempt::Taken);
    DirectoryLock second;
    EXPECT_EQ(second.TryTake(directory), LockAttempt::Busy);
    // The second try reuses the descriptor left open by the first and must still find the lock
    // held.
    EXPECT_EQ(second.TryTake(directory), LockAttempt::Busy);
  }
  // Leaving the block above closed both descriptors, which frees the directory for a new holder.
  DirectoryLock after;
  EXPECT_EQ(after.TryTake(directory), LockAttempt::Taken);
  DirectoryLock missing;
  EXPECT_EQ(missing.TryTake(directory + "/nowhere"), LockAttempt::Failed);
  EXPECT_EQ(missing.systemError(), ENOENT);
  rmdir(pattern);
}

TEST(Terminal, NoTerminalHoldsTheScreen) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // A pipe is no terminal, so the requested size does not matter.
  EXPECT_FALSE(TerminalHolds(pipeEnds[1], 25, 80));
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}
