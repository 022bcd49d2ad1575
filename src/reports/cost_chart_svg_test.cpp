/*
 * Tests the cost chart by reading the finished SVG text back: regular expressions extract the
 * rects, labels and group texts, which are compared with costs worked out from the units passed to
 * AddToChart. The value axis is also tested directly, and its result supplies the expected scale
 * for the varied charts. Configuration and charts are static objects. ChartConfig resets the
 * shared configuration on every call, so a test changes names or currency after that call and
 * before it draws.
 */
#include "reports/cost_chart_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "vocabulary/report_request_fixture.h"

namespace {

// One stacked piece of a bar, read back from the SVG.
struct Piece {
  // The upper edge: y grows downwards in SVG, so y + height is the lower edge.
  double y = 0;
  double height = 0;
};
using Pieces = std::map<std::pair<int, int>, Piece>;  // by bar and zone

// A missing piece comes back with height -1, which cannot match the positive heights the tests
// expect.
Piece At(const Pieces& pieces, int bar, int zone) {
  auto it = pieces.find({bar, zone});
  return it == pieces.end() ? Piece{-1, -1} : it->second;
}

Pieces PiecesOf(const std::string& svg) {
  // Relies on the exact attribute order that AppendBars writes. If that order changes, the pattern
  // finds no pieces, and the size checks on the drawn charts fail.
  static const std::regex kRect(R"re(<rect id="bar-(\d+)-zone-(\d+)" x="[^"]*" y="([^"]*)" width="[^"]*" height="([^"]*)")re");
  Pieces pieces;
  for (std::sregex_iterator it(svg.begin(), svg.end(), kRect), end; it != end; ++it)
    pieces[{std::stoi((*it)[1]), std::stoi((*it)[2])}] = {std::stod((*it)[3]), std::stod((*it)[4])};
  return pieces;
}

// The texts of the group with this id, in order.
std::vector<std::string> TextsOfGroup(const std::string& svg, const std::string& id) {
  size_t start = svg.find("<g id=\"" + id + "\"");
  // The group ends at the first closing tag, which suffices because the groups read here contain
  // no nested ones. If the group is missing, substr throws std::out_of_range instead of yielding
  // an empty list.
  std::string group = svg.substr(start, svg.find("</g>", start) - start);
  static const std::regex kText(R"(<text [^>]*>([^<]*)</text>)");
  std::vector<std::string> texts;
  for (std::sregex_iterator it(group.begin(), group.end(), kText), end; it != end; ++it) texts.push_back((*it)[1]);
  return texts;
}

// One string lets a single comparison cover the number, the order and the wording of the texts.
std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : "|") + text;
  return joined;
}

// Every call overwrites the same object, so a reference from an earlier call sees the reset too.
// The currency keeps its default, which the tests below expect to be DM.
Config& ChartConfig(float price = 0.12f) {
  static Config config;  // large: keep it off the stack
  config = Config();
  config.unitPrice = price;
  config.zones[0].name = "City";
  config.zones[1].name = "Region50";
  config.zones[2].name = "Fern";
  config.zones[3].name = "Ausland";
  return config;
}

// 4.80 is 480 cents: steps of 50 would need ten lines, steps of 100 need five, so the top is 500.
// 8.01 would need nine steps of 100 and therefore moves on to 200, with five steps up to 1000.
// 1e20 exceeds eight of even the largest step, so the axis stops at eight times that step.
TEST(CostChartSvg, ValueAxisHasRoundSteps) {
  struct Case {
    double highest;
    int64_t step;
    int64_t top;
  } cases[] = {
      {0, 100, 100},                  // no costs: one step of 1.00
      {-3, 100, 100},
      {std::numeric_limits<double>::quiet_NaN(), 100, 100},
      {std::numeric_limits<double>::infinity(), 100, 100},
      {0.01, 1, 1},
      {0.35, 5, 35},
      {4.80, 100, 500},
      {7.95, 100, 800},
      {8.00, 100, 800},
      {8.01, 200, 1000},
      {122.88, 2000, 14000},
      {1e20, 500000000000000000, 4000000000000000000},  // beyond any tariff: the largest step
  };
  for (const Case& c : cases) {
    ValueAxis axis = ValueAxisFor(c.highest);
    EXPECT_EQ(axis.stepCents, c.step) << c.highest;
    EXPECT_EQ(axis.topCents, c.top) << c.highest;
  }
}

TEST(CostChartSvg, BarHeightsAreProportionalToTheCosts) {
  ReportRequest request = Request(MonthReportMY, "0", "03", "96");
  ChartPeriod period = ChartPeriodOf(request);
  static ChartUnits chart;
  // The static chart outlives the test body, so a repeated run in the same process would otherwise
  // add to the old units.
  chart = ChartUnits();
  AddToChart(chart, 0, 0, 3);
  AddToChart(chart, 0, 1, 5);
  AddToChart(chart, 0, 3, 2);
  AddToChart(chart, 14, 2, 40);  // the highest bar: 4.80 DM
  AddToChart(chart, 30, 0, 1);
  std::string svg = CostChartSvg(request, period, chart, ChartConfig());

  // Ticks 0 to 5 DM over the 300 pixels of the plot: 60 pixels per DM.
  EXPECT_EQ(Joined(TextsOfGroup(svg, "value-axis")), "0|1|2|3|4|5|Kosten in DM");
  constexpr double kPixelsPerDm = 60;
  constexpr double kBaseline = 364;
  const struct {
    int bar;
    int zone;
    int units;
  } expected[] = {{0, 0, 3}, {0, 1, 5}, {0, 3, 2}, {14, 2, 40}, {30, 0, 1}};
  Pieces pieces = PiecesOf(svg);
  // Also shows that a zone without units leaves no rect behind.
  ASSERT_EQ(pieces.size(), std::size(expected));
  for (const auto& e : expected) {
    SCOPED_TRACE(testing::Message() << "bar " << e.bar << " zone " << e.zone);
    // Three units give 3 * 0.12 * 60 = 21.6 pixels and forty give 288. The price is widened from
    // float just as the chart does it, so the tolerance only has to absorb the rounding of the
    // printed coordinates.
    EXPECT_NEAR(At(pieces, e.bar, e.zone).height, e.units * static_cast<double>(0.12f) * kPixelsPerDm, 1e-3);
  }
  // Stacked from the baseline up in zone order, each piece on the one below.
  EXPECT_NEAR(At(pieces, 0, 0).y + At(pieces, 0, 0).height, kBaseline, 1e-3);
  EXPECT_NEAR(At(pieces, 0, 1).y + At(pieces, 0, 1).height, At(pieces, 0, 0).y, 1e-3);
  // Zone 2 has no units in this bar, so zone 3 rests directly on zone 1.
  EXPECT_NEAR(At(pieces, 0, 3).y + At(pieces, 0, 3).height, At(pieces, 0, 1).y, 1e-3);
  EXPECT_NEAR(At(pieces, 14, 2).y + At(pieces, 14, 2).height, kBaseline, 1e-3);

  EXPECT_EQ(Joined(TextsOfGroup(svg, "legend")), "City|Region50|Fern|Ausland");  // zones with costs only
  EXPECT_EQ(svg.find("Keine Telefonkosten"), std::string::npos);
  EXPECT_EQ(svg.find("Ohne Balken"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
}

// Whatever the highest cost and whichever zones have costs: every piece inside the plot, every
// height the piece's cost on one scale that puts the axis top at the top of the plot, no inf or
// nan anywhere, and the legend naming exactly the zones with costs, in zone order.
TEST(CostChartSvg, EveryChartDrawsItsBarsInsideThePlotInProportion) {
  struct Units {
    int bar;
    int zone;
    int units;
  };
  const struct Case {
    const char* what;
    std::vector<Units> units;
    const char* legend;
  } cases[] = {
      {"highest 0.36: 0.24 and 0.12 in one bar", {{4, 0, 2}, {4, 1, 1}, {9, 0, 1}}, "City|Region50"},
      {"highest 2.40", {{0, 2, 20}, {30, 0, 3}}, "City|Fern"},
      {"highest 4.80", {{14, 3, 40}, {15, 3, 39}}, "Ausland"},
      {"highest 122.88", {{30, 0, 1000}, {30, 1, 24}, {1, 2, 1}}, "City|Region50|Fern"},
      {"zone 0 alone", {{7, 0, 5}}, "City"},
      {"zone 9 alone", {{7, 9, 5}}, "Zone9"},
      {"all ten zones", {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}, {5, 5, 6}, {6, 6, 7}, {7, 7, 8},
                         {8, 8, 9}, {9, 9, 10}, {10, 9, 1}, {10, 0, 1}},
       "City|Region50|Fern|Ausland|Zone4|Zone5|Zone6|Zone7|Zone8|Zone9"},
  };
  constexpr double kTop = 64;
  constexpr double kBaseline = 364;
  // The leading quote limits the match to the start of a quoted value, so ordinary words
  // containing these letters do not count.
  static const std::regex kNotANumber(R"re("[-+]?(inf|nan))re", std::regex::icase);
  ReportRequest request = Request(MonthReportMY, "0", "03", "96");
  Config& config = ChartConfig();
  // These names last only until the next ChartConfig call, so the loop below reuses this
  // reference.
  for (int zone = 4; zone < kZoneCount; ++zone) config.zones[zone].name = "Zone" + std::to_string(zone);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static ChartUnits chart;
    chart = ChartUnits();
    double highest = 0;
    // Summed per bar because the axis follows the highest stack, not the highest piece: in the
    // first case 0.24 and 0.12 share bar 4 and make 0.36.
    double barCost[kMaxChartBars] = {};
    for (const Units& u : c.units) {
      AddToChart(chart, u.bar, u.zone, u.units);
      barCost[u.bar] += u.units * static_cast<double>(0.12f);
      highest = std::max(highest, barCost[u.bar]);
    }
    std::string svg = CostChartSvg(request, ChartPeriodOf(request), chart, config);
    EXPECT_FALSE(std::regex_search(svg, kNotANumber));
    // For 0.36 the axis ends at 40 cents, so the scale is 300 / 0.40 = 750 pixels per DM and the
    // piece of two units is 180 pixels high.
    double pixelsPerDm = (kBaseline - kTop) / (static_cast<double>(ValueAxisFor(highest).topCents) / 100);
    Pieces pieces = PiecesOf(svg);
    // Holds only while no case names the same bar and zone twice, since such units would merge
    // into one piece.
    ASSERT_EQ(pieces.size(), c.units.size());
    for (const Units& u : c.units) {
      Piece piece = At(pieces, u.bar, u.zone);
      EXPECT_NEAR(piece.height, u.units * static_cast<double>(0.12f) * pixelsPerDm, 1e-3) << u.bar << "/" << u.zone;
      EXPECT_GE(piece.y, kTop - 1e-3) << u.bar << "/" << u.zone;
      EXPECT_LE(piece.y + piece.height, kBaseline + 1e-3) << u.bar << "/" << u.zone;
    }
    EXPECT_EQ(Joined(TextsOfGroup(svg, "legend")), c.legend);
  }
}

// At the chart's natural size, the labels under the bars keep apart however a sans-serif font
// draws them: no such font takes more than 0.7 em per character on average.
TEST(CostChartSvg, BarLabelsDoNotOverlap) {
  static const std::regex kFontSize(R"re(<g id="bar-labels" font-size="([^"]*)")re");
  static const std::regex kLabelX(R"re(<text x="([^"]*)" y="[^"]*">([^<]*)</text>)re");
  for (ReportRequest request : {Request(MonthReportMY, "0", "03", "96"), Request(YearReportY, "0", "0", "96")}) {
    // Stays empty: labels are written for each bar of the period, whether or not it has costs.
    static ChartUnits none;
    std::string svg = CostChartSvg(request, ChartPeriodOf(request), none, ChartConfig());
    std::smatch size;
    ASSERT_TRUE(std::regex_search(svg, size, kFontSize));
    double em = std::stod(size[1]);
    EXPECT_GE(em, 9.0);  // still easy to read
    size_t start = svg.find("<g id=\"bar-labels\"");
    std::string group = svg.substr(start, svg.find("</g>", start) - start);
    std::vector<std::pair<double, size_t>> labels;  // centre and characters
    for (std::sregex_iterator it(group.begin(), group.end(), kLabelX), end; it != end; ++it)
      labels.emplace_back(std::stod((*it)[1]), (*it)[2].length());
    ASSERT_EQ(labels.size(), request.kind == YearReportY ? 12u : 31u);
    for (size_t i = 1; i < labels.size(); ++i) {
      // Labels are centred, so neighbours each reach half their width towards the other. Two-digit
      // days at size 11 need (2 + 2) * 0.7 * 11 / 2 = 15.4 pixels, while 31 bars on 760 pixels
      // stand about 24.5 apart.
      double halfWidths = (labels[i - 1].second + labels[i].second) * 0.7 * em / 2;
      EXPECT_GT(labels[i].first - labels[i - 1].first, halfWidths) << i;
    }
  }
}

TEST(CostChartSvg, TextsAreEscapedForXml) {
  // The node text holds all five characters that XmlText escapes, plus a control byte that must
  // come out as a question mark.
  ReportRequest request = Request(NodeMonthReportNMY, "0", "12", "99", "2:24/5&<x>\"'\x1B");
  Config& config = ChartConfig();
  // In code page 437, 0x84 is a-umlaut and the currency byte 0x9C is the pound sign, so both texts
  // also test the conversion to UTF-8.
  config.zones[1].name = "R&D <\x84>";
  config.currency = "\x9C";
  static ChartUnits chart;
  chart = ChartUnits();
  // Zone 1 needs a cost here, because a zone name is written only in the tooltip of a drawn piece
  // and in the legend.
  AddToChart(chart, 4, 1, 10);
  std::string svg = CostChartSvg(request, ChartPeriodOf(request), chart, config);

  static const std::regex kTitle(R"(<text id="title"[^>]*>([^<]*)</text>)");
  std::smatch title;
  ASSERT_TRUE(std::regex_search(svg, title, kTitle));
  EXPECT_EQ(title[1], "Telefonkostenabrechnung f\u00fcr : Dezember  &apos;99 -&gt; Node 2:24/5&amp;&lt;x&gt;&quot;&apos;?");
  EXPECT_NE(svg.find("R&amp;D &lt;\u00e4&gt;"), std::string::npos);
  EXPECT_NE(svg.find("Kosten in \u00a3"), std::string::npos);
  // Without the cast, the bytes of a multi-byte UTF-8 character would be negative where char is
  // signed, and would fail the comparison.
  for (char c : svg) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int{c};
}

TEST(CostChartSvg, NotesForNoCostsAndForCostsWithoutABar) {
  ReportRequest request = Request(YearReportY, "0", "0", "96");
  static ChartUnits chart;
  chart = ChartUnits();
  std::string empty = CostChartSvg(request, ChartPeriodOf(request), chart, ChartConfig());
  EXPECT_NE(empty.find(">Keine Telefonkosten im Zeitraum<"), std::string::npos);
  EXPECT_TRUE(PiecesOf(empty).empty());
  EXPECT_EQ(Joined(TextsOfGroup(empty, "legend")), "");

  // The chart still holds nothing at this point. Five units without a bar at 0.12 make the 0.60 of
  // the note, and the single unit added next is the only piece drawn.
  AddToChart(chart, std::nullopt, 0, 5);  // a date of month 13
  AddToChart(chart, 2, 0, 1);
  std::string unplaced = CostChartSvg(request, ChartPeriodOf(request), chart, ChartConfig());
  EXPECT_NE(unplaced.find(">Ohne Balken (Datum unbekannt): 0.60 DM<"), std::string::npos);
  EXPECT_EQ(PiecesOf(unplaced).size(), 1u);
}

TEST(CostChartSvg, AUnitPriceThatGivesNoCostsDrawsNoBars) {
  ReportRequest request = Request(MonthReportMY, "0", "03", "96");
  static ChartUnits chart;
  chart = ChartUnits();
  AddToChart(chart, 3, 0, 10);
  // Zero, negative and NaN prices fail the test for a positive cost, and infinity fails the test
  // for a finite one. The highest bar is then 0, which gives the default axis with the ticks 0 and
  // 1. The units do have a bar, so no note prints an amount computed from these prices.
  for (float price : {0.0f, -0.12f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    std::string svg = CostChartSvg(request, ChartPeriodOf(request), chart, ChartConfig(price));
    EXPECT_TRUE(PiecesOf(svg).empty()) << price;
    EXPECT_EQ(Joined(TextsOfGroup(svg, "value-axis")), "0|1|Kosten in DM") << price;
    EXPECT_EQ(svg.find("nan"), std::string::npos) << price;
  }
}

}  // namespace
