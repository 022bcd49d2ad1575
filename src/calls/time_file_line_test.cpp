#include "calls/time_file_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "support/tariff_fixture.h"
#include "util/text/text.h"
#include "support/parse_line.h"
#include "support/reference_line_parse.h"

namespace {

struct LineCase {
  std::string line;
  CallStatus status;
  std::string date;
  int weekendOrHoliday;
  std::string startTime;
  std::string countryCode;
  std::string areaCode;
  std::string nodeName;
  int connectSeconds;
  int failed;
};

class TimeFileLineTest : public ::testing::Test {
 protected:
  std::unique_ptr<Config> config = TestTariff();
};

TEST_F(TimeFileLineTest, CallLinesBecomeCallRecords) {
  const LineCase cases[] = {
      // A failed mail session still has its duration.
      {"08 Jan 1996 10:12:51  Mailed +49-2421-55501 (2:2410/35.7@fidonet) FAIL 0:45 min., COST: DM0.48 (4 units)",
       Mailed, "08.01.96", 0, "10:11:56", "49-", "02421", "2:2410/35.7@fidonet", 45, 1},
      {"08 Jan 1996 22:00:05  Connected to +49-241-12345 (2:2410/998) for 12:34 min.",
       Connected, "08.01.96", 0, "21:47:21", "49-", "0241", "2:2410/998", 754, 0},
      // Ended just after midnight: started the evening before, the date stays; a Saturday.
      {"13 Jan 1996 00:00:30  Mailed +49-30-1234567 (2:2410/35) OK 0:45 min.",
       Mailed, "13.01.96", 1, "23:59:35", "49-", "030", "2:2410/35", 45, 0},
      // No "(": no node; no "+": domestic; no dash: the local area code.
      {"08 Jan 1996 22:31:40  Connected to 0241123456 for 3:05 min.",
       Connected, "08.01.96", 0, "22:28:25", "-", "0241", "nicht belegt", 185, 0},
      // A single dash: country code and subscriber only.
      {"08 Jan 1996 10:10:10  Mailed +43-1234567 (2:310/1) OK 1:00 min.",
       Mailed, "08.01.96", 0, "10:09:00", "43-", "0241", "2:310/1", 60, 0},
      // Runs of dashes count as one; dashes right behind "+" are skipped.
      {"08 Jan 1996 10:10:10  Mailed +49--228---12345 ()2:2410/7) OK 75:03 min.",
       Mailed, "08.01.96", 0, "08:54:57", "49-", "0228", "2:2410/7", 4503, 0},
      // An unknown month is month 13 and takes the weekday of the same day in January (a Sunday).
      {"07 Xyz 1996 12:00:00  Mailed +49-30-1 (1:2/3) OK 1:00 min.",
       Mailed, "07.13.96", 1, "11:58:50", "49-", "030", "1:2/3", 60, 0},
      // Years before 80 are 20yy: 20 Dec 2026 is a Sunday (in 1926 a Monday) ...
      {"20 Dec 2026 12:00:00  Mailed +49-30-1 (1:2/3) OK 0:10 min.",
       Mailed, "20.12.26", 1, "11:59:40", "49-", "030", "1:2/3", 10, 0},
      // ... and 18 Dec 2026 a Friday (in 1926 a Saturday).
      {"18 Dec 2026 12:00:00  Mailed +49-30-1 (1:2/3) OK 0:10 min.",
       Mailed, "18.12.26", 0, "11:59:40", "49-", "030", "1:2/3", 10, 0},
      // A holiday on a Tuesday.
      {"24 Dec 1996 12:00:00  Mailed +49-30-1 (1:2/3) OK 0:10 min.",
       Mailed, "24.12.96", 1, "11:59:40", "49-", "030", "1:2/3", 10, 0},
      // The duration may end the line; a terminal call still running has none yet (0 seconds).
      {"08 Jan 1996 22:31:40  Connected to 0241-12345 for 3:05",
       Connected, "08.01.96", 0, "22:28:25", "-", "0241", "nicht belegt", 185, 0},
      {"08 Jan 1996 22:31:40  Connected to +49-241-12345 (2:2410/998) for ",
       Connected, "08.01.96", 0, "22:31:30", "49-", "0241", "2:2410/998", 0, 0},
      // Texts longer than their fields are cut; the node runs to the line end without ")".
      {"08 Jan 1996 10:10:10  Mailed +4912345678901234567-0123456789012345678-1 OK 1:00 (2:2410/35.7@averyveryverylongdomain",
       Mailed, "08.01.96", 0, "10:09:00", "49123456789012", "00123456789012", "2:2410/35.7@averyveryverylong", 60, 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    CallRecord call = ParseTimeFileLine(*config, c.line);
    EXPECT_EQ(call.status, c.status);
    EXPECT_EQ(DateText(call.date).view(), c.date);
    EXPECT_EQ(call.weekendOrHoliday, c.weekendOrHoliday);
    EXPECT_EQ(TimeText(call.startSecond).view(), c.startTime);
    EXPECT_EQ(call.countryCode.view(), c.countryCode);
    EXPECT_EQ(call.areaCode.view(), c.areaCode);
    EXPECT_EQ(call.nodeName.view(), c.nodeName);
    EXPECT_EQ(call.connectSeconds, c.connectSeconds);
    EXPECT_EQ(call.failed, c.failed);
  }
}

TEST_F(TimeFileLineTest, LinesThatAreNoCalls) {
  const std::string lines[] = {
      "08 Jan 199",
      "",
      "08 Jan 1996 10:10:10  Maile",
      "08 Jan 1996 22:40:00  Charged no connect +49-241-12345 (2:2410/998), COST: DM0.12 (1 unit)",
      "08 Jan 1996 23:12:11  Dialback duration 10:00 min.",
      "08 Jan 1996 10:10:10  mailed +49-30-1 (1:2/3) OK 1:00 min.",
      // No duration: neither OK nor FAIL, or no "for".
      "08 Jan 1996 10:10:10  Mailed +49-30-1234567 (2:2410/35) 1:00 min.",
      "08 Jan 1996 23:02:11  Connected to +49-241-12345 (dialback)",
  };
  for (const std::string& line : lines) EXPECT_EQ(ParseTimeFileLine(*config, line).status, None) << line;
}

TEST_F(TimeFileLineTest, DialledNumberIsTheWordAfterTheStatus) {
  const struct {
    const char* line;
    CallStatus status;
    const char* number;
  } cases[] = {
      {"08 Jan 1996 10:12:51  Mailed +49-2421-55501 (2:2410/35.7@fidonet) FAIL 0:45 min.", Mailed,
       "+49-2421-55501"},
      {"08 Jan 1996 22:31:40  Connected to 0241123456 for 3:05 min.", Connected, "0241123456"},
      {"08 Jan 1996 22:31:40  Connected to +49-30-1234567", Connected, "+49-30-1234567"},  // ends the line
      {"08 Jan 1996 22:31:40  Connected to \x1B,\"x\" for 3:05", Connected, "\x1B,\"x\""},  // taken as it is
      {"08 Jan 1996 10:12:51  Mailed  +49-30-1 (1:2/3) OK 0:45", Mailed, ""},  // two blanks: no word
      {"08 Jan 1996 22:31:40  Connected +49-30-1 for 3:05", Connected, ""},    // no "to"
      {"08 Jan 1996 22:31:40  Connected to ", Connected, ""},
      {"08 Jan 1996 10:12:51  Mailed +49-30-1 (1:2/3) OK 0:45", Connected, ""},  // status and line differ
      {"08 Jan 1996 10:12:51  Mailed +49-30-1 (1:2/3) OK 0:45", None, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DialledNumberOf(c.line, c.status), c.number) << c.line;
}

TEST_F(TimeFileLineTest, DateColumnsAreReadAsDecimalPrefixes) {
  const struct {
    const char* columns;
    const char* date;
  } cases[] = {
      {"08 Jan 1996", "08.01.96"}, {" 8 Feb 1996", "08.02.96"}, {"-5 Dec 2001", "-5.12.01"},
      {"xx Jan 1996", "00.01.96"}, {"08 jan 1996", "08.13.96"}, {"08 Jan 19", "08.01.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateText(CallDateOfLine(c.columns)).view(), c.date) << c.columns;
}

TEST_F(TimeFileLineTest, StartTimeStaysWithinTheDay) {
  EXPECT_EQ(TimeText(StartSecondOf("00:00:30", 45)).view(), "23:59:35");
  EXPECT_EQ(TimeText(StartSecondOf("00:00:10", 0)).view(), "00:00:00");
  EXPECT_EQ(TimeText(StartSecondOf("12:00:00", 3 * 86400)).view(), "11:59:50");   // longer than a day
  EXPECT_EQ(TimeText(StartSecondOf("99:99:99", 0)).view(), "04:40:29");            // garbled end time
  EXPECT_EQ(TimeText(StartSecondOf("10:00:00", -100)).view(), "10:01:30");
}

TEST_F(TimeFileLineTest, HugeDurationsAreKeptWithinRange) {
  std::string line = "08 Jan 1996 10:10:10  Mailed +49-30-1 (1:2/3) OK 99999999:00 min.";
  CallRecord call = ParseTimeFileLine(*config, line);
  EXPECT_EQ(call.status, Mailed);
  EXPECT_EQ(call.connectSeconds, 2147483647);
}

// The parse of the line, field by field, as the reference parses it.
::testing::AssertionResult SameAsReference(const Config& config, const std::string& line) {
  CallRecord expected = ReferenceParse(config, line);
  CallRecord call = ParseTimeFileLine(config, line);
  auto differs = [&](const char* field) { return ::testing::AssertionFailure() << field << " differs in: " << line; };
  if (call.status != expected.status) return differs("status");
  if (call.status == None) return ::testing::AssertionSuccess();
  if (!(call.date == expected.date)) return differs("date");
  if (call.weekendOrHoliday != expected.weekendOrHoliday) return differs("weekendOrHoliday");
  if (call.startSecond != expected.startSecond) return differs("startSecond");
  if (call.countryCode.view() != expected.countryCode.view()) return differs("countryCode");
  if (call.nodeName.view() != expected.nodeName.view()) return differs("nodeName");
  if (call.areaCode.view() != expected.areaCode.view()) return differs("areaCode");
  if (call.connectSeconds != expected.connectSeconds) return differs("connectSeconds");
  if (call.failed != expected.failed) return differs("failed");
  return ::testing::AssertionSuccess();
}

TEST_F(TimeFileLineTest, AgreesWithOneSearchPerFieldOnGarbledLines) {
  std::mt19937 random(1996);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  // Pieces that the parse looks for, and some that look like them.
  const char* const kPieces[] = {"+", "-", "--", "(", ")", "((", "))", " ", "OK", "O", "K", "FAIL", "FAI",
                                 "for", "fo", "49", "241", "2:2410/35", "@fidonet", "12:34", "0:45", "x",
                                 "\x1b", "\x81", "99999999:59"};
  for (int round = 0; round < 20000; ++round) {
    std::string line = round % 2 == 0 ? "08 Jan 1996 10:10:10  Mailed " : "08 Jan 1996 22:00:05  Connected to ";
    while (line.size() < kMaxLineLength && pick(12) != 0) line += kPieces[pick(std::size(kPieces))];
    line.resize(std::min(line.size(), kMaxLineLength));
    ASSERT_TRUE(SameAsReference(*config, line));
  }
}

// An ordinary line is read from the 64 columns after its time alone; these lines are not ordinary
// in one way each, and the whole line has to be read.
TEST_F(TimeFileLineTest, AgreesWithOneSearchPerFieldWhereTheColumnsAfterTheTimeCannotTell) {
  const std::string longNode = "(2:2410/35.7@averyveryverylongdomainthatgoesonandon)";
  const std::string lines[] = {
      // Marks in the date and time columns.
      "08-Jan 1996 10:10:10  Mailed +49-30-1 (1:2/3) OK 1:00 min.",
      "08 Jan+1996 10:10:10  Mailed 030-1 (1:2/3) OK 1:00 min.",
      "08 Jan 1996 (0:10:10  Mailed +49-30-1 (1:2/3) OK 1:00 min.",
      "08 Jan 1996 10:10:1)  Mailed +49-30-1 (1:2/3) OK 1:00 min.",
      "08 Jan 1996 10:OK:10  Mailed +49-30-1 (1:2/3) FAIL 1:00 min.",
      "08 Oct 1996 10:10:1O  Mailed +49-30-1 (1:2/3) OK 1:00 min.",
      // Fields that end, or begin, past column 85.
      "08 Jan 1996 10:10:10  Mailed +49-30-1 " + longNode + " OK 1:00 min.",
      "08 Jan 1996 10:10:10  Mailed +49-30-1 (1:2/3) FAIL 1:00 min., COST: DM0.48 (4 units) OK",
      "08 Jan 1996 10:10:10  Mailed 0301234567890123456789012345678901234567890123456789012345678-9-1 OK 1:00",
      "08 Jan 1996 10:10:10  Mailed 03012345678901234567890123456789012345678901234567890123456789-1 OK 1:00",
      "08 Jan 1996 10:10:10  Mailed +4912345678901234567890123456789012345678901234567890123456789-- OK 1:00",
      "08 Jan 1996 10:10:10  Mailed 1:00 FAIL ------------------------------------------------------------ +49",
      "08 Jan 1996 10:10:10  Mailed +49-30-1 (1:2/3) FAIL 1:00 ............................................O",
      "08 Jan 1996 10:10:10  Mailed +49-30-1 (1:2/3) FAIL 1:00 .............................................OK",
      "08 Jan 1996 22:00:05  Connected to 0241-12345 for 3:05 min. ........................................(x)",
      // Lines that end inside the window, one of them on an "O".
      "08 Jan 1996 10:10:10  Mailed +49-30-1 (1:2/3) FAIL 1:00 O",
      "08 Jan 1996 10:10:10  Mailed +49-30-1 (1:2/3",
      "08 Jan 1996 10:10:10  Mailed +49--",
      // "OK" inside a domain comes first.
      "08 Jan 1996 10:10:10  Mailed +49-30-1 (2:3060/743@OKnet) FAIL 1:00 min.",
      // Longer than a piece: the parse reads the first kMaxLineLength bytes.
      "08 Jan 1996 10:10:10  Mailed +49-30-1 " + std::string(150, ' ') + "(1:2/3) OK 1:00 min.",
      "08 Jan 1996 10:10:10  Mailed +49-30-1 " + std::string(160, ' ') + "(1:2/3) OK 1:00 min.",
  };
  for (const std::string& line : lines) EXPECT_TRUE(SameAsReference(*config, line.substr(0, kMaxLineLength)));
}

// Lines as a mailer writes them, each changed a little in a random place: a piece put in, a
// byte replaced or taken out, anywhere from the date on.
TEST_F(TimeFileLineTest, AgreesWithOneSearchPerFieldOnChangedLines) {
  const std::string kLines[] = {
      "23 Nov 1995 09:19:31  Mailed +49-78261-9021998 (1:1251/80) OK 6:11 min.",
      "23 Nov 1995 09:24:43  Mailed +49-69168-5074173 (3:1811/508) FAIL 9:42 min.",
      "23 Nov 1995 09:32:30  Connected to +128-831-4666874 (3:2782/634) for 1:53 min.",
      "23 Nov 1995 09:34:16  Mailed +62-824-5952468 (3:2890/979.3) OK 5:12 min., COST: DM0.48 (4 units)",
      "23 Nov 1995 09:38:44  Connected to 05708-46103 for 5:07 min.",
      "23 Nov 1995 09:51:41  Connected to +49-241-3659469 (dialback)",
      "23 Oct 1995 09:55:21  Mailed +49-241-6126116 (1:114/707@fidonet) FAIL 1:14 min.",
  };
  const char* const kPieces[] = {"+", "-", "(", ")", "O", "K", "OK", "FAIL", "for", " ", ":", "9", "@OKnet",
                                 "0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz"};
  std::mt19937 random(1995);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  for (int round = 0; round < 30000; ++round) {
    std::string line = kLines[pick(std::size(kLines))];
    for (int change = 0, changes = 1 + static_cast<int>(pick(3)); change < changes; ++change) {
      size_t at = pick(line.size());
      switch (pick(3)) {
        case 0: line.insert(at, kPieces[pick(std::size(kPieces))]); break;
        case 1: line[at] = kPieces[pick(std::size(kPieces))][0]; break;
        default: line.erase(at, 1); break;
      }
    }
    line.resize(std::min(line.size(), kMaxLineLength));
    ASSERT_TRUE(SameAsReference(*config, line));
  }
}

}  // namespace
