#include "reports/csv_export.h"

#include <gtest/gtest.h>

#include <string>

#include "support/call_fixture.h"

namespace {

// Zone names as a configuration may give them: code page 437 letters, a comma, a quote.
const Config& CsvConfig() {
  static Config config;  // large: keep it off the stack
  config.unitPrice = 0.115f;
  config.currency = "DM";
  config.zones[0].name = "City";
  config.zones[1].name = "Region,50";
  config.zones[2].name = "Fern \"200\" \x84";
  return config;
}

CallRecord Call(const char* date, const char* start, const char* node, const char* area, int zone, int units,
                int seconds, CallStatus status = Mailed, int failed = 0) {
  CallRecord call;
  call.status = status;
  call.date = DateOf(date);
  call.startSecond = SecondOfDay(start);
  call.nodeName = node;
  call.areaCode = area;
  call.zone = zone;
  call.units = units;
  call.connectSeconds = seconds;
  call.failed = failed;
  return call;
}

TEST(CsvExport, HeaderRowsNameTheColumns) {
  EXPECT_EQ(kCallCsvHeader,
            "datum,zeit,wochentag,node,rufnummer,vorwahl,zone,zonenname,status,sekunden,einheiten,kosten,waehrung\r\n");
  EXPECT_EQ(kNodeCsvHeader, "node,anrufe,sekunden,einheiten,kosten,waehrung\r\n");
}

TEST(CsvExport, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* text;
    const char* config;    // as a configuration text
    const char* timeFile;  // as a text from a time file
  } cases[] = {
      {"", "", ""},
      {"2:2410/35.7@fidonet", "2:2410/35.7@fidonet", "2:2410/35.7@fidonet"},
      {" blanks stay ", " blanks stay ", " blanks stay "},
      {"a,b", "\"a,b\"", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\"", "two??lines"},  // from a time file: no line break survives
      {"lf\nonly", "\"lf\nonly\"", "lf?only"},
      {"\x1B[2J\t\x7F", "\x1B[2J\t\x7F", "?[2J??"},
      {"M\x84rz \xE1 \xFE", "M\u00e4rz \u00df \u25a0", "M\u00e4rz \u00df \u25a0"},
      {"\x1B,\"\x84", "\"\x1B,\"\"\u00e4\"", "\"?,\"\"\u00e4\""},
  };
  for (const auto& c : cases) {
    std::string config;
    std::string timeFile;
    AppendCsvField(config, c.text);
    AppendTimeFileCsvField(timeFile, c.text);
    EXPECT_EQ(config, c.config) << c.text;
    EXPECT_EQ(timeFile, c.timeFile) << c.text;
  }
}

TEST(CsvExport, OneRowPerCall) {
  const struct {
    CallRecord call;
    const char* dialled;
    const char* row;
  } cases[] = {
      {Call("18.03.96", "10:11:56", "2:2410/35.7@fidonet", "0241", 0, 3, 45), "+49-241-55501",
       "1996-03-18,10:11:56,Montag,2:2410/35.7@fidonet,+49-241-55501,0241,0,City,OK,45,3,0.35,DM\r\n"},
      {Call("17.03.96", "23:59:35", "2:240/5", "02405", 1, 1, 0, Mailed, 1), "+49-2405-1",
       "1996-03-17,23:59:35,Sonntag,2:240/5,+49-2405-1,02405,1,\"Region,50\",FAIL,0,1,0.12,DM\r\n"},
      {Call("29.02.00", "00:00:00", "nicht belegt", "030", 2, 10, 754, Connected), "030,\"x\"",
       "2000-02-29,00:00:00,Dienstag,nicht belegt,\"030,\"\"x\"\"\",030,2,\"Fern \"\"200\"\" \u00e4\",TERMINAL,"
       "754,10,1.15,DM\r\n"},
      // Years below 80 are 20yy; 31 December 2079 is the last day a two-digit year reaches.
      {Call("31.12.79", "12:00:00", "1:2/3", "0241", 0, 2000000, 1, Mailed), "0241",
       "2079-12-31,12:00:00,Sonntag,1:2/3,0241,0241,0,City,OK,1,2000000,230000.00,DM\r\n"},
      {Call("01.01.80", "12:00:00", "1:2/3", "0241", 0, 1, 1), "0241",
       "1980-01-01,12:00:00,Dienstag,1:2/3,0241,0241,0,City,OK,1,1,0.12,DM\r\n"},
      // Dates the calendar does not know: an unknown month abbreviation (13), a day the month lacks,
      // a garbled day or year. The known parts stay; there is no weekday.
      {Call("07.13.96", "12:00:00", "1:2/3", "0241", 0, 1, 1), "0241",
       "1996-??" "-07,12:00:00,,1:2/3,0241,0241,0,City,OK,1,1,0.12,DM\r\n"},
      {Call("31.13.96", "12:00:00", "1:2/3", "0241", 0, 1, 1), "0241",
       "1996-??" "-31,12:00:00,,1:2/3,0241,0241,0,City,OK,1,1,0.12,DM\r\n"},
      {Call("29.02.97", "12:00:00", "1:2/3", "0241", 0, 1, 1), "0241",
       "1997-02-??,12:00:00,,1:2/3,0241,0241,0,City,OK,1,1,0.12,DM\r\n"},
      {Call("00.01.96", "12:00:00", "1:2/3", "0241", 0, 1, 1), "0241",
       "1996-01-??,12:00:00,,1:2/3,0241,0241,0,City,OK,1,1,0.12,DM\r\n"},
      {Call("05.12.-5", "12:00:00", "1:2/3", "0241", 0, 1, 1), "0241",
       "????" "-12-05,12:00:00,,1:2/3,0241,0241,0,City,OK,1,1,0.12,DM\r\n"},
      // Node, dialled number and area code come from the time file: control bytes become "?".
      {Call("18.03.96", "10:00:00", "2:24\x1B/1,\x84", "0\r41", 0, 1, 1), "\x07+49",
       "1996-03-18,10:00:00,Montag,\"2:24?/1,\u00e4\",?+49,0?41,0,City,OK,1,1,0.12,DM\r\n"},
  };
  for (const auto& c : cases) {
    std::string out = "kept,";
    AppendCallCsvRow(out, c.call, c.dialled, CsvConfig());
    EXPECT_EQ(out, std::string("kept,") + c.row);
  }
}

TEST(CsvExport, OneRowPerNode) {
  NodeEntry node;
  node.name = "2:2410/35,\"x\"";
  node.calls = 4;
  node.seconds = 754;
  node.units = 3;
  std::string out;
  AppendNodeCsvRow(out, node, CsvConfig());
  EXPECT_EQ(out, "\"2:2410/35,\"\"x\"\"\",4,754,3,0.35,DM\r\n");

  // A currency text that needs quotes gets them, in every row.
  static Config euro;
  euro.unitPrice = 0.06f;
  euro.currency = "\x9C,";
  node.name = "nicht belegt";
  out.clear();
  AppendNodeCsvRow(out, node, euro);
  EXPECT_EQ(out, "nicht belegt,4,754,3,0.18,\"\u00a3,\"\r\n");
}

}  // namespace
