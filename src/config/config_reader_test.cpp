/*
 * Checks how configuration text becomes the values of a Config, from the match of a single key
 * line up to whole texts with their limits and progress dots. Most tests pass a text in memory
 * through ReadText into a Config that starts with its defaults, and compare the fields afterwards,
 * so no file is opened. The line matching, the cutting into pieces and the dot count are also
 * called directly. ReadConfigText leaves the tariff tables unfinished, so a prefix appears here
 * just as its line stored it.
 */
#include "config/config_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A Config is large (ten zones of 2500 prefixes): keep it off the stack.
std::unique_ptr<Config> ReadText(std::string_view text, std::string* dots = nullptr) {
  auto config = std::make_unique<Config>();
  // A caller that passes no string still needs a callback, since the reader calls on_dot without
  // testing it; the dot is then dropped.
  ReadConfigText(*config, text, [dots] {
    if (dots) dots->push_back('.');
  });
  return config;
}

// The key is matched without regard to case at the very start of the line, so a blank, a semicolon
// or another byte in front of it gives no match. A key with nothing behind it does match and gives
// an empty value, which is why the table keeps "" apart from nullptr.
TEST(ConfigValue, MatchesKeywordAndCutsTheValue) {
  struct Case {
    const char* line;
    const char* keyword;
    const char* value;  // nullptr: no match
  } cases[] = {
      {"kostlog  D:\\Reports ;Berichte\r\n", "KOSTLOG", "D:\\Reports"},
      {"KOSTLOGC:\\LOG\n", "KOSTLOG", "C:\\LOG"},
      {"KOSTLOG\r\n", "KOSTLOG", ""},
      {"KOSTLOG   \n", "KOSTLOG", ""},
      {"KOSTLOG", "KOSTLOG", ""},
      {"KostLog a;b", "KOSTLOG", "a"},
      {"KOSTLOG a\tb c", "KOSTLOG", "a"},  // a TAB separates as a blank does
      {"KOSTLOG\tD:\\x", "KOSTLOG", "D:\\x"},
      {"Version v0.08", "VERSION", "v0.08"},   // values keep their case
      {";KOSTLOG D:\\x", "KOSTLOG", nullptr},
      {" KOSTLOG D:\\x", "KOSTLOG", nullptr},
      {"KOSTLO", "KOSTLOG", nullptr},
      {"", "KOSTLOG", nullptr},
      {"\x8E" "KOSTLOG x", "KOSTLOG", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto value = ConfigValueOf(c.line, c.keyword);
    // Stops the test on a mismatch, so that the value below is read only when there is one.
    ASSERT_EQ(value.has_value(), c.value != nullptr);
    if (c.value) {
      EXPECT_EQ(*value, c.value);
    }
  }
}

TEST(ConfigValue, FillsTargetOnlyOnMatch) {
  Field<5> target("alt");
  // SMALLLOG is a key too, but not the one asked for: ConfigValueOf gives nothing and the old text
  // must survive.
  EXPECT_EQ(ConfigValue("SMALLLOG 1", "VERSION", target), 0);
  EXPECT_EQ(target, "alt");
  EXPECT_EQ(ConfigValue("VERSION V0.08-long", "VERSION", target), 1);
  EXPECT_EQ(target, "V0.08");  // cut to the field's capacity
}

TEST(ConfigReader, OnlyCommentsLeaveEveryDefault) {
  auto config = ReadText(";VERSION V0.08\n KOSTLOG x\n\n;\r\n");
  EXPECT_EQ(config->version, "keine");
  EXPECT_EQ(config->currency, "DM");
  // The default has its dash in front, whereas a code read from a line gets one behind it, so this
  // can only be the untouched default.
  EXPECT_EQ(config->countryCode, "-049");
  EXPECT_EQ(config->reportDirectory, "");
  EXPECT_EQ(config->smallLog, 1);
  EXPECT_EQ(config->msgExitLevel, 250);
  EXPECT_EQ(config->timeFileCount, 0);
  EXPECT_EQ(config->holidayCount, 0);
}

TEST(ConfigReader, StoresEveryKey) {
  // VERSION appears twice to show overwriting, while XENIATIMEFILE and FEIERTAG append an entry
  // with each line. SMALLLOG without a value still counts as a line of that key and replaces the
  // default 1.
  auto config = ReadText(
      "VERSION V0.07\r\n"
      "version V0.08\r\n"
      "XENIATIMEFILE C:\\XENIA\\TIME.1\r\n"
      "XeniaTimeFile C:\\XENIA\\TIME.2 ; second\r\n"
      "KOSTLOG reports\r\n"
      "LANDESWAEHRUNG EUR\r\n"
      "LANDESCODE 49\r\n"
      "SMALLLOG\r\n"
      "ZWISCHENBERICHT 1\r\n"
      "FEIERTAG 24.12\r\n"
      "FEIERTAG 01.01\r\n"
      "EINHEITENPREIS 0.115\r\n"
      "MSGPFAD C:\\MSG\\STAT\r\n"
      "MSGTYPE Squish\r\n"
      "MSGHEADERFILE head.txt\r\n"
      "MSGFOOTERFILE foot.txt\r\n"
      "MSGVONNAME Otto_Normal\r\n"
      "MSGANNAME All\r\n"
      "MSGSUBJEKT Telefon_kosten_\r\n"
      "MSGORIGIN Die_Box\r\n"
      "MSGANADR 2:24/100\r\n"
      "MSGVONADR 2:24/100.3\r\n"
      "MSGEXITLEVEL 300\r\n"
      "MSGATTRIB 4294967297\r\n");
  const Config& c = *config;
  EXPECT_EQ(c.version, "V0.08");  // the last of repeated keys wins
  ASSERT_EQ(c.timeFileCount, 2);
  EXPECT_EQ(c.timeFiles[0], "C:\\XENIA\\TIME.1");
  EXPECT_EQ(c.timeFiles[1], "C:\\XENIA\\TIME.2");
  EXPECT_EQ(c.reportDirectory, "reports");
  EXPECT_EQ(c.currency, "EUR");
  EXPECT_EQ(c.countryCode, "49-");
  EXPECT_EQ(c.smallLog, 0);  // an empty value converts to 0
  EXPECT_EQ(c.interimReport, 1);
  ASSERT_EQ(c.holidayCount, 2);
  // The count is raised before storing, so the first holiday lands in entry 1 and the entries run
  // from 1 to holidayCount inclusive, unlike the time files, which start at 0.
  EXPECT_EQ(c.holidays[0], "");
  EXPECT_EQ(c.holidays[1], "24.12");
  EXPECT_EQ(c.holidays[2], "01.01");
  EXPECT_FLOAT_EQ(c.unitPrice, 0.115f);
  EXPECT_EQ(c.msgPath, "C:\\MSG\\STAT");
  EXPECT_EQ(c.msgType, "Squish");
  EXPECT_EQ(c.msgHeaderFile, "head.txt");
  EXPECT_EQ(c.msgFooterFile, "foot.txt");
  EXPECT_EQ(c.msgFromName, "Otto Normal");
  EXPECT_EQ(c.msgToName, "All");
  // The last underscore turns into a blank as well, and nothing trims it.
  EXPECT_EQ(c.msgSubject, "Telefon kosten ");
  EXPECT_EQ(c.msgOrigin, "Die Box");
  EXPECT_EQ(c.msgToAddressText, "2:24/100");
  EXPECT_EQ(c.msgToAddress.point, 0);
  EXPECT_EQ(c.msgFromAddressText, "2:24/100.3");
  EXPECT_EQ(c.msgFromAddress.zone, 2);
  EXPECT_EQ(c.msgFromAddress.net, 24);
  EXPECT_EQ(c.msgFromAddress.node, 100);
  EXPECT_EQ(c.msgFromAddress.point, 3);
  // 300 - 256 leaves 44; ReadConfigText runs without a checker, so nothing reports it here.
  EXPECT_EQ(c.msgExitLevel, 300 % 256);  // low eight bits
  EXPECT_EQ(c.msgAttrib, 1);            // low 32 bits
}

// A number is read up to the first character that does not belong to it and then narrowed to eight
// bits: 7x gives 7, abc has no digits and gives 0, -1 wraps to 255 and 256 to 0.
TEST(ConfigReader, NumbersAreDecimalPrefixes) {
  struct Case {
    const char* value;
    int smallLog;
  } cases[] = {{"0", 0}, {"7x", 7}, {"abc", 0}, {"-1", 255}, {"+3", 3}, {"256", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ReadText(std::string("SMALLLOG ") + c.value)->smallLog, c.smallLog);
  }
  // The comma becomes a decimal point only when the value holds no point as well.
  EXPECT_FLOAT_EQ(ReadText("EINHEITENPREIS 0,12")->unitPrice, 0.12f);  // the German decimal comma
  EXPECT_FLOAT_EQ(ReadText("EINHEITENPREIS .12DM")->unitPrice, 0.12f);
  EXPECT_TRUE(std::isinf(ReadText("EINHEITENPREIS 1e300")->unitPrice));
}

TEST(ConfigReader, CountryCodeKeepsRoomForTheDash) {
  EXPECT_EQ(ReadText("LANDESCODE 49")->countryCode, "49-");
  // The field holds five characters and the last is reserved for the dash, so 12345 loses its 5.
  EXPECT_EQ(ReadText("LANDESCODE 12345")->countryCode, "1234-");
  EXPECT_EQ(ReadText("LANDESCODE")->countryCode, "-");
}

TEST(ConfigReader, ReadsAsMeantWhatItOnceReadOtherwise) {
  // A byte order mark before the first key, a TAB between key and value.
  auto config = ReadText("\xEF\xBB\xBFVERSION V0.08\r\nVORWAHL_TB_2\t0221\t; Koeln\r\nFEIERTAG\t05.04\r\n");
  // Unless the three mark bytes are removed first, the first word does not begin with VERSION and
  // the default stays.
  EXPECT_EQ(config->version, "V0.08");
  // The zone number in the key is the index itself, so VORWAHL_TB_2 fills zones[2].
  ASSERT_EQ(config->zones[2].prefixCount, 1);
  EXPECT_EQ(config->zones[2].prefixes[0], "0221");
  EXPECT_EQ(config->holidays[1], "05.04");
  // The own country code as it is written and dialled; anything else as it has always been read.
  struct Case {
    const char* value;
    const char* stored;
  } cases[] = {{"49", "49-"}, {"+49", "49-"}, {"0049", "49-"}, {"49-", "49-"}, {"1", "1-"},
               {"049", "049-"}, {"+0049", "+004-"}, {"DE", "DE-"}};
  // 49, +49, 0049 and 49- all come out with a single dash as 49-. 049 keeps its zero, and +0049
  // has five characters, so it is cut to +004 before the dash is added.
  for (const Case& c : cases) EXPECT_EQ(ReadText(std::string("LANDESCODE ") + c.value)->countryCode, c.stored) << c.value;
}

TEST(ConfigReader, ListsStopAtTheirCapacity) {
  std::string text;
  // Each list gets one line more than fits: 51 time files for 50 slots, and 50 holidays for the 49
  // entries left when entry 0 stays empty. The surplus line is dropped and the entries before it
  // stand.
  for (int i = 1; i <= 51; ++i) text += "XENIATIMEFILE t" + std::to_string(i) + "\n";
  for (int i = 1; i <= 50; ++i) text += "FEIERTAG " + std::to_string(i) + ".01\n";
  auto config = ReadText(text);
  EXPECT_EQ(config->timeFileCount, 50);
  EXPECT_EQ(config->timeFiles[49], "t50");
  EXPECT_EQ(config->holidayCount, 49);
  EXPECT_EQ(config->holidays[49], "49.01");
}

TEST(ConfigReader, LongValuesAreCutToTheirField) {
  std::string path(150, 'p');
  // Each line is shorter than the 199 characters of one piece (8 + 150 and a line feed make 159),
  // so the cuts come from the field sizes alone: 99 for the directory, 35 for the name.
  auto config = ReadText("KOSTLOG " + path + "\nMSGVONNAME " + std::string(40, 'n') + "\n");
  EXPECT_EQ(config->reportDirectory, path.substr(0, 99));
  EXPECT_EQ(config->msgFromName, std::string(35, 'n'));
}

TEST(ConfigReader, ReadsLinesInPiecesOf199Characters) {
  std::string_view text = "A\nB";
  // Each call moves the view past the piece it returns. An empty piece means the end, so a blank
  // line has to keep its line feed to differ from it.
  EXPECT_EQ(NextConfigPiece(text), "A\n");
  EXPECT_EQ(NextConfigPiece(text), "B");
  EXPECT_EQ(NextConfigPiece(text), "");

  // The 199 characters of the first piece end in the middle of the value; the rest of the line
  // is a piece of its own, which begins with no keyword.
  std::string line = "KOSTLOG " + std::string(191, 'a') + "bbb\nVERSION V0.08\n";
  // The key and its blank take 8 characters, which with the 191 letters makes 199. Only the view
  // shrinks, so line is still whole for ReadText below.
  std::string_view rest = line;
  EXPECT_EQ(NextConfigPiece(rest).size(), 199u);
  EXPECT_EQ(NextConfigPiece(rest), "bbb\n");
  auto config = ReadText(line);
  EXPECT_EQ(config->reportDirectory, std::string(99, 'a'));
  EXPECT_EQ(config->version, "V0.08");

  // A piece that begins with a keyword after the cut is read as a line.
  auto split = ReadText(";" + std::string(198, 'x') + "VERSION V0.08\n");
  // The semicolon and 198 fillers use up the first piece exactly, so VERSION opens the second; the
  // comment does not carry over.
  EXPECT_EQ(split->version, "V0.08");
}

TEST(ConfigReader, ZeroByteEndsTheLine) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes behind the zero, where a plain literal would end. The piece is
  // still taken up to its line feed, so cd is skipped and VERSION starts a new line.
  auto config = ReadText("KOSTLOG ab\0cd\nVERSION V0.08\n"s);
  EXPECT_EQ(config->reportDirectory, "ab");
  EXPECT_EQ(config->version, "V0.08");
}

TEST(ConfigReader, DotBeforeEvery52ndRead) {
  int counter = 0;
  std::string dots;
  // The counter rises to 51 in the first 51 reads; read 52 finds it above 50 and resets it to 0
  // without counting itself, so 51 more reads pass before the dot at 104.
  for (int read = 1; read <= 104; ++read)
    if (DotBeforeRead(counter)) dots += std::to_string(read) + " ";
  EXPECT_EQ(dots, "52 104 ");

  struct Case {
    int lines;
    size_t dots;
  } cases[] = {{0, 0}, {50, 0}, {51, 1}, {519, 10}, {520, 10}, {518, 9}};  // one read more than lines
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += ";\r\n";
    std::string printed;
    // The last read, which finds the text used up, also asks for a dot: 51 lines make 52 reads and
    // one dot, 519 lines make 520 reads and ten.
    ReadText(text, &printed);
    EXPECT_EQ(printed, std::string(c.dots, '.'));
  }
}

}  // namespace

// CSVEXPORT and GRAFIK are compared as text, not converted as SMALLLOG is, so 01, 1x and 2 leave
// them off; UTF-8 may be in either case. Each line assigns its result instead of only switching
// on, so a later wrong value undoes an earlier right one.
TEST(ConfigReader, ExportsAreOnOnlyForTheirExactValue) {
  using enum ReportCharset;
  struct Case {
    const char* text;
    ReportCharset charset;
    bool csv;
    bool chart;
  } cases[] = {
      {"", Cp437, false, false},
      {"REPORTZEICHENSATZ UTF-8\nCSVEXPORT 1\nGRAFIK 1\n", Utf8, true, true},
      {"reportzeichensatz  utf-8 ;UTF-8 as any charset name\r\ncsvexport 1;x\r\nGrafik 1\r\n", Utf8, true, true},
      {"REPORTZEICHENSATZ CP437\nCSVEXPORT 0\nGRAFIK 0\n", Cp437, false, false},
      {"REPORTZEICHENSATZ UTF8\nCSVEXPORT 01\nGRAFIK 2\n", Cp437, false, false},
      {"REPORTZEICHENSATZ UTF-16\nCSVEXPORT 1x\nGRAFIK ja\n", Cp437, false, false},
      {"REPORTZEICHENSATZ\nCSVEXPORT\nGRAFIK\n", Cp437, false, false},
      // A TAB separates as a blank does.
      {"REPORTZEICHENSATZ UTF-8\tx\nCSVEXPORT\t1\nGRAFIK -1\n", Utf8, true, false},
      {";REPORTZEICHENSATZ UTF-8\n CSVEXPORT 1\n;GRAFIK 1\n", Cp437, false, false},
      // The last line of a key wins, in both directions.
      {"REPORTZEICHENSATZ UTF-8\nREPORTZEICHENSATZ x\nCSVEXPORT 1\nCSVEXPORT 0\nGRAFIK 0\nGRAFIK 1\n",
       Cp437, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto config = ReadText(c.text);
    EXPECT_EQ(config->reportCharset, c.charset);
    EXPECT_EQ(config->csvExport, c.csv);
    EXPECT_EQ(config->chart, c.chart);
  }
}
