#include "run/console_pages.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "run/stopwatch.h"

TEST(ConsolePages, CentringCountsTheLineBreaks) {
  EXPECT_EQ(CenteredText("abc\n"), "\x1b[38Cabc\n");
  EXPECT_EQ(CenteredText("abcd\n\n"), "\x1b[37Cabcd\n\n");
  EXPECT_EQ(CenteredText(""), "\x1b[40C");
  EXPECT_EQ(CenteredText(std::string(90, 'x')).substr(0, 4), "\x1b[0C");
}

TEST(ConsolePages, UsagePagesEndWithTheirPrompts) {
  const int lines[] = {22, 16, 9};
  for (int page = 1; page <= 3; ++page) {
    std::string_view text = UsagePage(page);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), lines[page - 1]) << page;
    EXPECT_EQ(text.back(), '\n');
  }
  EXPECT_TRUE(UsagePage(1).ends_with(" -*- Weiter mit einer Taste -*-\n"));
  EXPECT_TRUE(UsagePage(2).ends_with(" -*- Weiter mit einer Taste -*-\n"));
  EXPECT_TRUE(UsagePage(3).starts_with(" Komandoschalter :                \n"));
}

TEST(Stopwatch, StartsThenStops) {
  Stopwatches watches;
  EXPECT_EQ(Stopwatch(watches, 3), -1.0);
  double seconds = Stopwatch(watches, 3);
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 60.0);
  EXPECT_EQ(Stopwatch(watches, 3), -1.0);  // stopped, so it starts again
  EXPECT_EQ(Stopwatch(watches, 10), -1.0);  // no such slot
}
