#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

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
  EXPECT_GE(second - first, 5);
}
