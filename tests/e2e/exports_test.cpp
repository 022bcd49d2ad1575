// The exports for today's tools: the three keys off leave every file and the screen as they were;
// UTF-8 report files are their code page 437 text converted; the CSV files read back with Python's
// csv module add up to their reports; the charts are valid SVG that renders and whose bars stand in
// proportion to the costs; an export that cannot be written ends the run with fatal error 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "report_calls.h"

namespace {

// Runs a shell command; its exit code and what it printed on either output.
struct ToolResult {
  int exitCode = -1;
  std::string output;
};
ToolResult RunTool(const std::string& command) {
  ToolResult result;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// check_exports.py with these arguments; paths are taken inside dir.
ToolResult CheckExports(const std::vector<std::string>& arguments) {
  std::string command = "/usr/bin/python3 " ZALVARIS_SOURCE_DIR "/tests/e2e/check_exports.py";
  for (const std::string& argument : arguments) {
    command += ' ';
    command += Quoted(argument);
  }
  return RunTool(command);
}

// Every file a run leaves in the report directory, the trace and the message area, with its bytes.
std::map<std::string, std::string> OutputFiles(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (std::string folder : {"rep", "mail"})
    if (dir.Exists(folder))
      for (const std::string& name : dir.List(folder)) files[folder + "/" + name] = dir.Read(folder + "/" + name);
  if (dir.Exists("ZalDebug.dat")) files["ZalDebug.dat"] = dir.Read("ZalDebug.dat");
  return files;
}

// The console bytes without the run time of the closing line, the one thing that differs between runs.
std::string ScreenWithoutRunTime(const std::string& out) {
  return std::regex_replace(out, std::regex(R"(\( *[0-9]+\.[0-9]{3} \))"), "( run time )");
}

// The calls of the report tests and, on 17 March, calls whose dialled number, node and zone name
// hold a comma and a quote; the second zone is named Region"50",Nord.
const char kAwkwardCalls[] =
    "17 Mar 1996 15:01:10  Mailed +49-2421-5,\"7\" (2:240/512) OK 1:00 min.\r\n"       // R50 60 2
    "17 Mar 1996 16:00:40  Mailed +49-30-1 (2:2410/7,\"x\") OK 0:30 min.\r\n";          // Fern 30 3
const char kAwkwardZone[] = "Region\"50\",Nord";

void PrepareAwkwardCalls(const ScratchDir& dir, const std::string& extraConfig) {
  std::string config = ConfigWith("XENIATIMEFILE calls.tim\r\n" + extraConfig);
  config.replace(config.find("TB_1_NAME Region50"), 18, std::string("TB_1_NAME ") + kAwkwardZone);
  dir.Write("Zalvaris.cfg", config);
  dir.Write("calls.tim", AllCalls() + kAwkwardCalls);
  dir.MakeDir("rep");
}

// The requests of the tests below, each with the report file it writes.
struct Request {
  std::vector<std::string> words;
  std::string report;
};
const Request kDay = {{"TR", "17", "03", "96"}, "Tag_1703.096"};
const Request kWeek = {{"WR", "17", "03", "96"}, "W17_03.096"};
const Request kMonth = {{"MR", "03", "96"}, "Maerz.096"};
const Request kMonthMailedAndTraced = {{"/DEBUG", "/MAIL", "MR", "03", "96"}, "Maerz.096"};
const Request kShifted = {{"VMR", "15", "02", "96"}, "Februar.096"};
const Request kYear = {{"JR", "96"}, "Jahresbe.096"};
const Request kNodeMonth = {{"NMR", "2:240/512", "03", "96"}, "2_240_51.096"};
const Request kNodeYear = {{"NJR", "2:240/512", "96"}, "2_240_51.096"};
const Request kSingle = {{"ER", "03", "96"}, "einzel.ber"};
const Request kAllNodes = {{"NR"}, "AllNode.ber"};

// A run of the request in a fresh directory, with these further configuration lines. Interim
// reports are on, and /MAIL posts into a *.MSG area.
struct Outcome {
  RunResult run;
  std::map<std::string, std::string> files;
};
Outcome RunWith(const Request& request, const std::string& extraConfig, const RunOptions& options = {}) {
  ScratchDir dir;
  PrepareAwkwardCalls(dir, "ZWISCHENBERICHT 1\r\nMSGPFAD mail\r\nMSGTYPE SDM\r\n" + extraConfig);
  dir.MakeDir("mail");
  Outcome outcome{dir.Run(request.words, options), {}};
  outcome.files = OutputFiles(dir);
  return outcome;
}

TEST(Exports, EachKeyOffOrMistypedLeavesEveryFileAndTheScreenAsTheyWere) {
  const char* keyLines[] = {
      "REPORTZEICHENSATZ CP437\r\n", "REPORTZEICHENSATZ cp437\r\n", "REPORTZEICHENSATZ UTF8\r\n",
      "REPORTZEICHENSATZ UTF-16\r\n", "REPORTZEICHENSATZ\r\n", ";REPORTZEICHENSATZ UTF-8\r\n",
      "CSVEXPORT 0\r\n", "CSVEXPORT 2\r\n", "CSVEXPORT 01\r\n", "CSVEXPORT ja\r\n", "CSVEXPORT\r\n",
      "GRAFIK 0\r\n", "GRAFIK -1\r\n", "GRAFIK 1x\r\n", "GRAFIK yes\r\n", "GRAFIK\r\n",
  };
  for (const Request& request : {kDay, kMonthMailedAndTraced, kSingle, kAllNodes}) {
    Outcome before = RunWith(request, "");
    ASSERT_EQ(before.run.exitCode, request.words[0] == "/DEBUG" ? 250 : 0) << before.run.out;
    for (const char* keyLine : keyLines) {
      SCOPED_TRACE(request.words.back() + " with " + keyLine);
      Outcome after = RunWith(request, keyLine);
      EXPECT_EQ(after.run.exitCode, before.run.exitCode);
      EXPECT_EQ(after.files, before.files);
      EXPECT_EQ(ScreenWithoutRunTime(after.run.out), ScreenWithoutRunTime(before.run.out));
    }
  }
}

TEST(Exports, AllKeysOnAddFilesButNoScreenByteAndLeaveTheMessageAsItWas) {
  Outcome before = RunWith(kMonthMailedAndTraced, "");
  Outcome after = RunWith(kMonthMailedAndTraced, "REPORTZEICHENSATZ UTF-8\r\nCSVEXPORT 1\r\nGRAFIK 1\r\n");
  EXPECT_EQ(after.run.exitCode, 250);
  EXPECT_EQ(ScreenWithoutRunTime(after.run.out), ScreenWithoutRunTime(before.run.out));
  EXPECT_EQ(after.files["mail/2.msg"], before.files["mail/2.msg"]) << "the message keeps its code page";
  // The trace stays code page 437; the exports add their writers' lines after the report's.
  std::string trace = before.files["ZalDebug.dat"];
  const std::string reportWritten = "   Hauptbericht: Ende \r\n";
  size_t at = trace.find(reportWritten);
  ASSERT_NE(at, std::string::npos);
  trace.insert(at + reportWritten.size(),
               "18.03.96 19:38:44 :    CsvExport: Start \r\n18.03.96 19:38:44 :    CsvExport: Ende \r\n"
               "18.03.96 19:38:44 :    Grafik: Start \r\n18.03.96 19:38:44 :    Grafik: Ende \r\n");
  EXPECT_EQ(after.files["ZalDebug.dat"], trace);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after.files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"ZalDebug.dat", "mail/2.msg", "mail/zalvaris.zid", "rep/Maerz.096",
                                             "rep/Maerz.096.csv", "rep/Maerz.096.svg", "rep/zwischen.ber"}));
}

TEST(Exports, Utf8ReportsAreTheirCodePage437TextInUtf8WithLfLineEnds) {
  for (const Request& request :
       {kDay, kWeek, kMonth, kShifted, kYear, kNodeMonth, kNodeYear, kSingle, kAllNodes}) {
    SCOPED_TRACE(request.report);
    ScratchDir cp437;
    ScratchDir utf8;
    PrepareAwkwardCalls(cp437, "ZWISCHENBERICHT 1\r\n");
    PrepareAwkwardCalls(utf8, "ZWISCHENBERICHT 1\r\nREPORTZEICHENSATZ UTF-8\r\n");
    ASSERT_EQ(cp437.Run(request.words).exitCode, 0);
    ASSERT_EQ(utf8.Run(request.words).exitCode, 0);
    EXPECT_EQ(utf8.List("rep"), cp437.List("rep"));
    for (const std::string& name : cp437.List("rep")) {
      std::string text = cp437.Read("rep/" + name);
      EXPECT_NE(text.find("\r\n"), std::string::npos) << name;
      bool hasUmlaut = text.find('\x81') != std::string::npos || text.find('\x84') != std::string::npos;
      EXPECT_TRUE(hasUmlaut) << name << ": a report without a letter to convert shows nothing";
      ToolResult same = CheckExports({"utf8", cp437.path() + "/rep/" + name, utf8.path() + "/rep/" + name});
      EXPECT_EQ(same.exitCode, 0) << name << ": " << same.output;
    }
  }
}

// The CSV of each kind of report, read back with Python's csv module: its rows add up to the
// report's calls, seconds and units exactly, to its cost within a cent a row, and a dialled number,
// a node and a zone name with a comma and a quote come back as they were.
TEST(CsvExport, EachReportsRowsAddUpToItsFigures) {
  const std::string dialled = "rufnummer=+49-2421-5,\"7\"";
  const std::string zone = std::string("zonenname=") + kAwkwardZone;
  const std::string node = "node=2:2410/7,\"x\"";
  const struct {
    Request request;
    const char* check;
    std::vector<std::string> found;
  } cases[] = {
      {kMonth, "period", {dialled, zone, node}},
      {kWeek, "period", {dialled, zone, node}},
      {kYear, "period", {dialled, zone, node}},
      {kNodeMonth, "period", {dialled, zone, "node=2:240/512.1"}},
      {kSingle, "single", {dialled, zone, node}},
      {kAllNodes, "nodes", {node}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.report);
    ScratchDir dir;
    PrepareAwkwardCalls(dir, "CSVEXPORT 1\r\n");
    RunResult run = dir.Run(c.request.words);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(dir.List("rep"), (std::vector<std::string>{c.request.report, c.request.report + ".csv"}));
    std::vector<std::string> arguments = {c.check, dir.path() + "/rep/" + c.request.report,
                                          dir.path() + "/rep/" + c.request.report + ".csv"};
    arguments.insert(arguments.end(), c.found.begin(), c.found.end());
    ToolResult read = CheckExports(arguments);
    EXPECT_EQ(read.exitCode, 0) << read.output;
  }
}

// Like einzel.ber, the single-connection CSV holds the latest run that counted a call.
TEST(CsvExport, SingleConnectionsOfTheLatestRunThatCountedACall) {
  ScratchDir dir;
  PrepareAwkwardCalls(dir, "CSVEXPORT 1\r\n");
  dir.Write("rep/einzel.ber.csv", "an earlier run\r\n");
  ASSERT_EQ(dir.Run({"ER", "05", "96"}).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/einzel.ber.csv"), "an earlier run\r\n");
  ASSERT_EQ(dir.Run({"ER", "01", "97"}).exitCode, 0);
  EXPECT_EQ(dir.Read("rep/einzel.ber.csv"),
            "datum,zeit,wochentag,node,rufnummer,vorwahl,zone,zonenname,status,sekunden,einheiten,kosten,waehrung\r\n"
            "1997-01-05,05:00:00,Sonntag,2:240/2188,+49-40-999,040,2,Fern,OK,10,1,0.12,DM\r\n"
            "1997-01-15,10:00:00,Mittwoch,2:2410/998,+49-241-777,0241,0,City,OK,30,1,0.12,DM\r\n");
}

// The chart of a month and of a year: well-formed, rendered by librsvg, and every bar as high as
// the costs of its day or month in the CSV.
TEST(CostChart, BarsStandInProportionToTheCsvsCosts) {
  for (const auto& [request, bars] : {std::pair{kMonth, "day"}, std::pair{kYear, "month"}}) {
    SCOPED_TRACE(request.report);
    ScratchDir dir;
    PrepareAwkwardCalls(dir, "CSVEXPORT 1\r\nGRAFIK 1\r\n");
    ASSERT_EQ(dir.Run(request.words).exitCode, 0);
    std::string svg = dir.path() + "/rep/" + request.report + ".svg";
    ToolResult wellFormed = RunTool("xmllint --noout " + Quoted(svg));
    EXPECT_EQ(wellFormed.exitCode, 0) << wellFormed.output;
    EXPECT_EQ(wellFormed.output, "");
    ToolResult rendered = RunTool("rsvg-convert -o " + Quoted(dir.path() + "/chart.png") + " " + Quoted(svg));
    EXPECT_EQ(rendered.exitCode, 0) << rendered.output;
    EXPECT_EQ(rendered.output, "");
    EXPECT_EQ(dir.Read("chart.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
    ToolResult proportional = CheckExports({"chart", svg, dir.path() + "/rep/" + request.report + ".csv", bars});
    EXPECT_EQ(proportional.exitCode, 0) << proportional.output;
  }
}

// An export that cannot be written, at its start or on the way, ends the run like its report.
TEST(ExportFailure, AnExportThatCannotBeWrittenEndsWithFatalError2) {
  const struct {
    Request request;
    const char* keys;
    std::string blocked;  // made a directory, so that the export cannot be opened; empty: a size limit
  } cases[] = {
      {kMonth, "CSVEXPORT 1\r\n", "Maerz.096.csv"},
      {kMonth, "GRAFIK 1\r\n", "Maerz.096.svg"},
      {kSingle, "CSVEXPORT 1\r\n", "einzel.ber.csv"},
      {kAllNodes, "CSVEXPORT 1\r\n", "AllNode.ber.csv"},
      {kMonth, "CSVEXPORT 1\r\n", ""},
      {kMonth, "GRAFIK 1\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.report + " " + c.keys + c.blocked);
    ScratchDir dir;
    PrepareAwkwardCalls(dir, c.keys);
    RunOptions options;
    if (c.blocked.empty()) {
      options.fileSizeLimit = 1200;  // the report fits, its export does not
    } else {
      dir.MakeDir("rep/" + c.blocked);
    }
    RunResult run = dir.Run(c.request.words, options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("Kann den Bericht nicht schreiben"), std::string::npos) << run.out;
  }
}

}  // namespace
