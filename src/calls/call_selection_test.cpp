/*
 * Checks the rules that pick calls for a report, first on dates and nodes, then on whole time-file
 * lines. The first tests build a request with Request or Week and ask IsCallSelected,
 * WeekEntriesMatching and MayBeCounted about dates at the edges of a period. The DayVerdicts tests
 * hold its remembered answers against two measures: the rules asked directly, and a new object
 * that has seen no other line. They feed random, misspelt and shortened lines, since a wrong early
 * rejection would drop a call from the report unseen.
 */
#include "calls/call_selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "support/call_fixture.h"
#include "support/tariff_fixture.h"

namespace {

SelectionValues Request(int kind, int day, int month, int year, std::string node = "",
                        int nextMonth = 0, int nextYear = 0) {
  SelectionValues values;
  values.kind = kind;
  values.day = day;
  values.month = month;
  values.year = year;
  values.node = node;
  values.nextMonth = nextMonth;
  values.nextYear = nextYear;
  return values;
}

CallRecord Call(const char* date, const char* node = "2:2410/35") {
  CallRecord call;
  call.status = Mailed;
  call.date = DateOf(date);
  call.nodeName = node;
  return call;
}

struct SelectionCase {
  const char* what;
  SelectionValues request;
  const char* date;
  const char* node;
  bool selected;
};

TEST(CallSelectionTest, EachRuleJustInsideAndJustOutside) {
  // "2:24" fits "2:240/5" because a node is compared as leading text, while "2:2/40" fails at its
  // fourth character. The shifted month from 10.12.96 runs to 09.01.97, so 09.01.96 falls out by
  // its year alone. Month 13 stands for an unknown abbreviation and still counts in a report of
  // the whole year.
  const SelectionCase cases[] = {
      {"day", Request(DayReportDMY, 17, 3, 96), "17.03.96", "1:1/1", true},
      {"day before", Request(DayReportDMY, 17, 3, 96), "16.03.96", "1:1/1", false},
      {"day, other year", Request(DayReportDMY, 17, 3, 96), "17.03.95", "1:1/1", false},
      {"year", Request(YearReportY, 0, 0, 96), "31.12.96", "1:1/1", true},
      {"year after", Request(YearReportY, 0, 0, 96), "01.01.97", "1:1/1", false},
      {"year 2000", Request(YearReportY, 0, 0, 0), "01.01.00", "1:1/1", true},
      {"year 2000, not 1999", Request(YearReportY, 0, 0, 0), "31.12.99", "1:1/1", false},
      {"month", Request(MonthReportMY, 0, 3, 96), "31.03.96", "1:1/1", true},
      {"month after", Request(MonthReportMY, 0, 3, 96), "01.04.96", "1:1/1", false},
      {"node month", Request(NodeMonthReportNMY, 0, 3, 96, "2:24"), "01.03.96", "2:240/5", true},
      {"node month, node differs", Request(NodeMonthReportNMY, 0, 3, 96, "2:24"), "01.03.96", "2:2/40", false},
      {"node month, case differs", Request(NodeMonthReportNMY, 0, 3, 96, "2:24"), "01.03.96", "2:24@FIDO", true},
      {"node month, month after", Request(NodeMonthReportNMY, 0, 3, 96, "2:24"), "01.04.96", "2:2410/1", false},
      {"node year", Request(NodeYearReportNY, 0, 0, 96, "2:2410/35"), "31.12.96", "2:2410/35.7", true},
      {"node year, year after", Request(NodeYearReportNY, 0, 0, 96, "2:2410/35"), "01.01.97", "2:2410/35", false},
      {"node of one character selects nothing", Request(NodeYearReportNY, 0, 0, 96, "2"), "01.01.96", "2:2410/35", false},
      {"node names compare case-sensitively", Request(NodeYearReportNY, 0, 0, 96, "ab"), "01.01.96", "AB", false},
      {"shifted month, first day", Request(ShiftedMonthReportDMY, 15, 3, 96, "", 4, 96), "15.03.96", "", true},
      {"shifted month, day before", Request(ShiftedMonthReportDMY, 15, 3, 96, "", 4, 96), "14.03.96", "", false},
      {"shifted month, last day", Request(ShiftedMonthReportDMY, 15, 3, 96, "", 4, 96), "14.04.96", "", true},
      {"shifted month, day after", Request(ShiftedMonthReportDMY, 15, 3, 96, "", 4, 96), "15.04.96", "", false},
      {"shifted month over December", Request(ShiftedMonthReportDMY, 10, 12, 96, "", 1, 97), "09.01.97", "", true},
      {"shifted month over December, year", Request(ShiftedMonthReportDMY, 10, 12, 96, "", 1, 97), "09.01.96", "", false},
      {"shifted month over December, start", Request(ShiftedMonthReportDMY, 10, 12, 96, "", 1, 97), "31.12.96", "", true},
      {"single connections of a month", Request(SingleConnectionsReportMY, 0, 3, 96), "31.03.96", "", true},
      {"single connections, month after", Request(SingleConnectionsReportMY, 0, 3, 96), "01.04.96", "", false},
      {"single connections of a year", Request(SingleConnectionsReportMY, 0, 0, 96), "13.13.96", "", true},
      {"single connections, year after", Request(SingleConnectionsReportMY, 0, 0, 96), "01.01.97", "", false},
      {"all nodes: never by the rules", Request(AllNodesReport, 0, 0, 0), "01.01.00", "", false},
      {"week: never by the rules", Request(WeekReportDMY, 17, 3, 96), "17.03.96", "", false},
  };
  for (const SelectionCase& c : cases) {
    EXPECT_EQ(IsCallSelected(Call(c.date, c.node), c.request), c.selected) << c.what;
    // A date that the rules select is never ruled out before the node text is read.
    if (c.selected) {
      // The reverse need not hold: for node "2:24" in March 1996 a date may be counted although
      // the call to "2:2/40" is not selected, so the other cases say nothing here.
      EXPECT_TRUE(MayBeCounted(DateOf(c.date), c.request)) << c.what;
    }
  }
}

SelectionValues Week(int day, int month, int year) {
  // Seven days from the given one, as the command line would list them.
  static const int kDays[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  SelectionValues values = Request(WeekReportDMY, day, month, year);
  for (CallDate& entry : values.week) {
    entry = {day, month, year};
    if (++day > kDays[month]) {
      day = 1;
      if (++month > 12) {
        month = 1;
        // Two-digit years wrap, so the day after 31.12.99 is 1 January of year 0.
        year = (year + 1) % 100;
      }
    }
  }
  return values;
}

TEST(CallSelectionTest, WeekAcrossMonthAndYearBoundaries) {
  // This week runs from 28 March to 3 April, so 27 March and 4 April lie just outside.
  SelectionValues march = Week(28, 3, 96);
  EXPECT_EQ(WeekEntriesMatching({28, 3, 96}, march), 1);
  EXPECT_EQ(WeekEntriesMatching({3, 4, 96}, march), 1);
  EXPECT_EQ(WeekEntriesMatching({4, 4, 96}, march), 0);
  EXPECT_EQ(WeekEntriesMatching({27, 3, 96}, march), 0);
  // Runs from 29 December 99 to 4 January 0; the year is compared too, so 4 January 99 does not
  // match.
  SelectionValues newYear = Week(29, 12, 99);
  EXPECT_EQ(WeekEntriesMatching({31, 12, 99}, newYear), 1);
  EXPECT_EQ(WeekEntriesMatching({4, 1, 0}, newYear), 1);
  EXPECT_EQ(WeekEntriesMatching({4, 1, 99}, newYear), 0);
  EXPECT_EQ(WeekEntriesMatching({5, 1, 0}, newYear), 0);
  EXPECT_TRUE(MayBeCounted({4, 1, 0}, newYear));
  EXPECT_FALSE(MayBeCounted({5, 1, 0}, newYear));
}

TEST(CallSelectionTest, RequestTextsBecomeNumbers) {
  ReportRequest request;
  request.kind = ShiftedMonthReportDMY;
  request.day = "5";
  request.month = "12";
  request.year = "96";
  request.nextMonth = 1;
  request.nextYear = 97;
  // Only the last of the seven entries is filled; a conversion that stopped early would leave its
  // day at the default 0.
  request.week[6].day = "9";
  request.week[6].year = "0";
  SelectionValues values = SelectionValuesOf(request);
  EXPECT_EQ(values.day, 5);
  EXPECT_EQ(values.month, 12);
  EXPECT_EQ(values.year, 96);
  EXPECT_EQ(values.nextMonth, 1);
  EXPECT_EQ(values.nextYear, 97);
  EXPECT_EQ(values.week[6].day, 9);
  EXPECT_EQ(values.week[6].year, 0);
}

}  // namespace

namespace {

// The verdicts of a fresh stage on one line, as a stage that judged other lines before must give.
struct Verdicts {
  bool monthRuledOut;
  bool mayBeCounted;
  CallDate date;
  int weekendOrHoliday;
  bool operator==(const Verdicts&) const = default;
};

Verdicts VerdictsOf(DayVerdicts& days, const std::string& line) {
  Verdicts verdicts{days.RulesOutMonth(line.data(), line.size()), false, {}, 0};
  // DayOf reads the first eleven bytes whatever the length, so a line too short to be a call must
  // not reach it. It is asked even when the month is ruled out, so that both memories are
  // compared.
  if (line.size() >= kShortestCall) {
    const DayVerdicts::Day& day = days.DayOf(line);
    verdicts.mayBeCounted = day.mayBeCounted;
    verdicts.date = day.date;
    verdicts.weekendOrHoliday = day.weekendOrHoliday;
  }
  return verdicts;
}

// A line with the given date columns, status word and a call behind it.
std::string LineWithDate(const std::string& date, const char* status = "Mailed") {
  // An eleven-character date puts the status word in column 22, where a call line has it; a
  // shorter one moves everything behind it to the left.
  return date + " 10:10:10  " + status + " +49-241-1 (2:2410/35) OK 1:00 min.";
}

class DayVerdictsTest : public ::testing::Test {
 protected:
  bool Out(const SelectionValues& request, const std::string& line) {
    // A new object for each question keeps earlier answers from playing a part. It holds the
    // configuration by reference, so the fixture's config must outlive it.
    DayVerdicts days(*config, request);
    return days.RulesOutMonth(line.data(), line.size());
  }
  std::unique_ptr<Config> config = TestTariff();
};

}  // namespace

TEST_F(DayVerdictsTest, TurnsAwayOnlyLinesTheRulesCannotCount) {
  std::mt19937 random(2411);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // "Ma" is one character short, so the year and the status word slip a column to the left.
  const char* const kMonthTexts[] = {"Jan", "Feb", "Mar", "Dec", "Xyz", "mar", "Ma"};
  const char* const kTwo[] = {"96", "95", "00", "99", " 6", "6 ", "+9", "9a", "--", "07"};
  const int kinds[] = {DayBeforeReport, DayReportDMY, MonthReportMY, YearReportY, NodeMonthReportNMY, NodeYearReportNY, ShiftedMonthReportDMY, AllNodesReport,
                       WeekReportDMY, SingleConnectionsReport, SingleConnectionsReportMY};
  const char* const kNodes[] = {"", "2", "2:24"};
  int rejected = 0;
  for (int round = 0; round < 4000; ++round) {
    // About one request in five takes a year from -10 to 109, beyond both ends of the -9 to 99
    // that two columns can give; the others stay near the years of the lines.
    int year = pick(5) == 0 ? pick(120) - 10 : 95 + pick(3);
    SelectionValues request = Request(kinds[pick(11)], pick(3) == 0 ? 0 : 1 + pick(31), pick(14), year, kNodes[pick(3)],
                                      1 + pick(12), 95 + pick(3));
    for (int i = 0; i < 7; ++i) request.week[i] = {1 + pick(31), 1 + pick(12), 95 + pick(3)};
    DayVerdicts days(*config, request);
    for (int sample = 0; sample < 20; ++sample) {
      std::string date = std::string(kTwo[pick(10)]) + " " + kMonthTexts[pick(7)] + " 19" + kTwo[pick(10)];
      std::string text = LineWithDate(date, pick(4) == 0 ? "Connected to" : "Mailed");
      // Lengths from 0 to 29 fall on both sides of the shortest call, 28.
      if (pick(20) == 0) text.resize(pick(30));
      // The question is put to a line before its carriage return is taken off.
      std::string line = text;
      if (pick(5) == 0) text += '\r';
      // Letting a line through is no error, as it only costs further judging; so only rejections
      // are checked.
      if (!days.RulesOutMonth(text.data(), text.size())) continue;
      ++rejected;
      ASSERT_TRUE(StatusOfLine(line) == None || !MayBeCounted(CallDateOfLine(line), request))
          << "kind " << request.kind << " line " << line;
    }
  }
  // 80000 lines are asked about; without this floor a RulesOutMonth that never rejects would pass
  // the loop above.
  EXPECT_GT(rejected, 20000);  // lines are turned away
}

TEST_F(DayVerdictsTest, ReadsTheYearAndMonthOfTheRequest) {
  SelectionValues year = Request(YearReportY, 0, 0, 96);
  EXPECT_FALSE(Out(year, LineWithDate("01 Dec 1996")));
  EXPECT_TRUE(Out(year, LineWithDate("01 Dec 1995")));
  EXPECT_TRUE(Out(year, LineWithDate("01 Dec 19 6")));  // year 6, as the rules read it ...
  EXPECT_FALSE(Out(Request(YearReportY, 0, 0, 6), LineWithDate("01 Dec 19 6")));  // ... and count it
  SelectionValues month = Request(MonthReportMY, 0, 3, 96);
  EXPECT_FALSE(Out(month, LineWithDate("31 Mar 1996")));
  EXPECT_TRUE(Out(month, LineWithDate("31 Apr 1996")));
  EXPECT_TRUE(Out(month, LineWithDate("31 Mar 1996").substr(0, 27)));  // too short for a call
  EXPECT_FALSE(Out(Request(AllNodesReport, 0, 0, 0), LineWithDate("01 Xyz 1980")));
}

// Lines that differ from the line before in one date column only: the verdicts follow each.
TEST_F(DayVerdictsTest, EachDateColumnCounts) {
  DayVerdicts days(*config, Request(DayReportDMY, 17, 3, 96));
  // The list returns to 17 March 1996 between the changes, so a verdict kept too long shows on the
  // way out and on the way back.
  const struct {
    const char* date;
    bool mayBeCounted;
    int weekendOrHoliday;
  } lines[] = {
      {"17 Mar 1996", true, 1},   // a Sunday
      {"17 Mar 1997", false, 0},  // a Monday, another year
      {"17 Mar 1996", true, 1},
      {"18 Mar 1996", false, 0},  // another day
      {"17 Mar 1996", true, 1},
      {"17 Apr 1996", false, 0},  // another month
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.date);
    // The line is a temporary that ends with this statement; the result stays usable because it
    // lives in days and holds only numbers, until another DayOf overwrites it.
    const DayVerdicts::Day& day = days.DayOf(LineWithDate(line.date));
    EXPECT_EQ(day.mayBeCounted, line.mayBeCounted);
    EXPECT_EQ(DateText(day.date).view(), DateText(CallDateOfLine(line.date)).view());
  }
  // The flag is worked out for a date that may be counted; a Sunday in a year report.
  DayVerdicts year(*config, Request(YearReportY, 0, 0, 96));
  // Both days count in a year report, so the Monday's 0 is a worked-out answer, whereas a date
  // that cannot count gets 0 without a look at the calendar.
  EXPECT_EQ(year.DayOf(LineWithDate("17 Mar 1996")).weekendOrHoliday, 1);
  EXPECT_EQ(year.DayOf(LineWithDate("18 Mar 1996")).weekendOrHoliday, 0);
  EXPECT_EQ(year.DayOf(LineWithDate("17 Mar 1996")).weekendOrHoliday, 1);
}

TEST_F(DayVerdictsTest, RememberedVerdictsAreTheVerdictsAfresh) {
  std::mt19937 random(1996);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Several dates differ from the first in a single column, such as the century digit of 1896, so
  // a comparison that skipped a column could keep the verdict of another date.
  const char* const kDates[] = {"01 Mar 1996", "01 Mar 1995", "02 Mar 1996", "01 Apr 1996", "01 Mar 19 6",
                                "01 Xyz 1996", "01 Mar 199a", "31 Dec 1995", "01 Jan 1997", "01 mar 1996",
                                "01 Mar 1997", "11 Mar 1996", "01 Mar 1896"};
  const int kinds[] = {MonthReportMY, YearReportY, ShiftedMonthReportDMY, AllNodesReport, WeekReportDMY, DayReportDMY, NoReport};
  for (int round = 0; round < 200; ++round) {
    SelectionValues request = Request(kinds[pick(7)], 1 + pick(31), 1 + pick(12), 95 + pick(3), "", 1 + pick(12),
                                      95 + pick(3));
    for (int i = 0; i < 7; ++i) request.week[i] = {1 + pick(31), 1 + pick(12), 95 + pick(3)};
    DayVerdicts days(*config, request);
    // Runs of equal dates, broken by other dates and by lines too short to be calls.
    std::string line = LineWithDate(kDates[0]);
    for (int i = 0; i < 200; ++i) {
      // About one step in four draws a date, so a date lasts some four lines and the remembered
      // answer is used as well as replaced.
      if (pick(4) == 0) line = LineWithDate(kDates[pick(std::size(kDates))]);
      std::string text = pick(10) == 0 ? line.substr(0, pick(40)) : line;
      // The new object remembers nothing, so its answers are the measure; days lives through the
      // whole round, and no earlier line may change what it says of a later one.
      DayVerdicts fresh(*config, request);
      ASSERT_TRUE(VerdictsOf(days, text) == VerdictsOf(fresh, text)) << "kind " << request.kind << " line " << text;
    }
  }
}
