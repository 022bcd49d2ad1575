/*
 * Checks the text-building functions of the console pages without a terminal, and the stopwatch
 * slots along with them. The expected values are exact bytes and line counts, so a changed page
 * text or a search key that no longer fits shows up here.
 */
#include "run/console_pages.h"

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

#include "run/stopwatch.h"

// Covers both sides of the screen width: short texts lose half a column for each line break,
// rounded down, and 90 characters give a shift of 0.
TEST(ConsolePages, CentringCountsTheLineBreaks) {
  EXPECT_EQ(CenteredText("abc\n"), "\x1b[38Cabc\n");
  EXPECT_EQ(CenteredText("abcd\n\n"), "\x1b[37Cabcd\n\n");
  EXPECT_EQ(CenteredText(""), "\x1b[40C");
  EXPECT_EQ(CenteredText(std::string(90, 'x')).substr(0, 4), "\x1b[0C");
}

TEST(ConsolePages, UsagePagesEndWithTheirPrompts) {
  // Line breaks of pages 1, 2 and 3, prompts included; adding a line to a page means changing its
  // number here.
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

TEST(ConsolePages, HelpIsThePagesWithoutTheirPromptsAndTheErrorLine) {
  std::string help = HelpText();
  EXPECT_TRUE(help.starts_with(" Syntax : Zalvaris [Komandoschalter] \x9A" "bergabeparameter\n"));
  EXPECT_EQ(help.find("Weiter mit einer Taste"), std::string::npos);
  EXPECT_EQ(help.find("Falscher"), std::string::npos);
  // The searched text spans the end of page 1 and the start of page 2, so a leftover prompt or
  // empty line between them makes it fail.
  EXPECT_NE(help.find("Zalvaris Jahresreport               -- -- yy  \n           Zalvaris NodeMonatsreport"),
            std::string::npos);  // page 2 follows page 1 directly
}

// The switches of page 3 close the help, under their heading, and the three that only --help
// names stand among them; its years are two or four digits, as the command line takes them.
TEST(ConsolePages, HelpNamesEverySwitchUnderItsHeading) {
  std::string help = HelpText();
  size_t heading = help.find(" Komandoschalter :");
  ASSERT_NE(heading, std::string::npos);
  std::string_view page3 = UsagePage(3);
  // Walks page 3 line by line and searches for each line with its break, so a match is a complete
  // line end.
  for (size_t start = 0, end; (end = page3.find('\n', start)) != std::string_view::npos; start = end + 1)
    EXPECT_GE(help.find(page3.substr(start, end - start + 1)), heading) << page3.substr(start, end - start);
  for (const char* added : {"  /Debug ", "  /Tag=Sonnabend ", "  /Datum=LDOM "}) {
    EXPECT_GT(help.find(added), heading) << added;
    // The first and the last occurrence being the same proves that the switch is named once.
    EXPECT_EQ(help.find(added), help.rfind(added)) << added;
  }
  EXPECT_LT(help.find("/Datum=LastDayOfMonth   ="), help.find("/Datum=LDOM "));
  EXPECT_TRUE(help.ends_with("  /MsgVonAdr=<ADR>        = <ADR>  wird als Absender  benutzt\n"));
  EXPECT_EQ(help.find("zweistelliges Jahr"), std::string::npos);
  EXPECT_NE(help.find(" zz = Dies ist ein Jahr, zwei- oder vierstellig  1995 = 95 oder 1995\n"), std::string::npos);
}

TEST(ConsolePages, VersionNamesTheBuildDay) {
  EXPECT_EQ(IsoDateOf("Dec 16 2026"), "2026-12-16");
  EXPECT_EQ(IsoDateOf("Mar  4 1996"), "1996-03-04");
  // Has the right length of 11 but no month name, so it must come back unchanged.
  EXPECT_EQ(IsoDateOf("??? ?? ????"), "??? ?? ????");
  EXPECT_TRUE(std::regex_match(VersionLine(), std::regex("zalvaris 0\\.08 \\(built [0-9]{4}-[0-9]{2}-[0-9]{2}\\)\n")))
      << VersionLine();
}

// The first call on a slot starts it and returns -1; the second returns the elapsed seconds and
// frees the slot.
TEST(Stopwatch, StartsThenStops) {
  Stopwatches watches;
  EXPECT_EQ(Stopwatch(watches, 3), -1.0);
  double seconds = Stopwatch(watches, 3);
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 60.0);
  EXPECT_EQ(Stopwatch(watches, 3), -1.0);  // stopped, so it starts again
  EXPECT_EQ(Stopwatch(watches, 10), -1.0);  // no such slot
}
