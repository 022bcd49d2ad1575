#include "reports/cost_chart_svg.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "reports/period_text.h"
#include "reports/report_text.h"
#include "util/text/cp437.h"
#include "util/text/text.h"

namespace {

// The natural size and the plot area, in pixels.
constexpr double kWidth = 880;
constexpr double kPlotLeft = 90;
constexpr double kPlotRight = 850;
constexpr double kPlotTop = 64;
constexpr double kPlotBottom = 364;
constexpr double kPlotHeight = kPlotBottom - kPlotTop;
constexpr double kLabelBaseline = kPlotBottom + 18;
constexpr double kLegendTop = kPlotBottom + 40;
constexpr double kLegendRowHeight = 22;
constexpr double kBarShare = 0.72;  // of a bar's slot; the rest is the gap between bars
constexpr int kMostSteps = 8;       // grid lines of the value axis above 0

// A generous average advance of a sans-serif character in ems (DejaVu Sans, the widest of the
// common ones, draws digits at 0.64), so that a text never takes more room than is set aside for
// it, whichever font draws it.
constexpr double kCharWidthEm = 0.7;

// One colour per tariff zone, distinct also in grey and for most colour-blind readers.
constexpr const char* kZoneColours[kZoneCount] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f",
                                                  "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac"};

double TextWidth(size_t characters, double fontSize) {
  return static_cast<double>(characters) * fontSize * kCharWidthEm;
}

// The largest font up to `largest` at which `characters` fit into `room` pixels.
double FittingFontSize(size_t characters, double room, double largest) {
  return std::min(largest, room / TextWidth(std::max<size_t>(characters, 1), 1.0));
}

// Units times the unit price as vocabulary/money.h computes an amount, for the 64-bit sums of a chart.
double CostOf(int64_t units, float unitPrice) { return static_cast<double>(units) * static_cast<double>(unitPrice); }

// A code page 437 text as XML character data in UTF-8. Control bytes, which XML does not allow,
// are written as "?", as in every file the program writes.
std::string XmlText(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    char b = ReportByteOf(c);
    switch (b) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: AppendCp437AsUtf8(out, std::string_view(&b, 1));
    }
  }
  return out;
}

// "1.50", "2.5" or "20": a tick value in cents with as many decimals as the step needs.
std::string TickText(int64_t cents, int64_t stepCents) {
  std::string text;
  long long whole = cents / 100;
  long long rest = cents % 100;
  if (stepCents % 100 == 0) {
    AppendFormat(text, "%lld", whole);
  } else if (stepCents % 10 == 0) {
    AppendFormat(text, "%lld.%lld", whole, rest / 10);
  } else {
    AppendFormat(text, "%lld.%02lld", whole, rest);
  }
  return text;
}

// Where everything goes, worked out before the first byte is written: the height of the file
// depends on how many rows the legend takes.
struct Layout {
  double cost[kMaxChartBars][kZoneCount] = {};  // of each piece; 0 for a piece that is not drawn
  ValueAxis axis;
  double pixelsPerCurrency = 0;
  double slot = 0;  // the width of one bar's share of the plot
  double labelFontSize = 11;
  bool zoneHasCosts[kZoneCount] = {};
  bool anyCosts = false;
  double legendX[kZoneCount] = {};
  double legendY[kZoneCount] = {};
  double noteBaseline = 0;
  double height = 0;
};

// A piece is drawn for a positive cost; a unit price that is negative or not a number gives none.
double DrawnCost(int64_t units, float unitPrice) {
  double cost = CostOf(units, unitPrice);
  return cost > 0 && std::isfinite(cost) ? cost : 0;
}

void PlaceLegend(Layout& layout, const Config& config, bool withNote) {
  double x = kPlotLeft;
  double y = kLegendTop;
  for (int zone = 0; zone < kZoneCount; ++zone) {
    if (!layout.zoneHasCosts[zone]) continue;
    double width = 18 + TextWidth(config.zones[zone].name.size(), 12) + 16;
    if (x > kPlotLeft && x + width > kPlotRight) {
      x = kPlotLeft;
      y += kLegendRowHeight;
    }
    layout.legendX[zone] = x;
    layout.legendY[zone] = y;
    x += width;
  }
  layout.noteBaseline = y + kLegendRowHeight + 8;
  layout.height = withNote ? layout.noteBaseline + 12 : y + kLegendRowHeight + 6;
}

Layout LayoutOf(const ChartPeriod& period, const ChartUnits& chart, const Config& config) {
  Layout layout;
  double highest = 0;
  size_t longestLabel = 1;
  for (int bar = 0; bar < period.barCount; ++bar) {
    double barCost = 0;
    for (int zone = 0; zone < kZoneCount; ++zone) {
      double cost = DrawnCost(chart.units[bar][zone], config.unitPrice);
      layout.cost[bar][zone] = cost;
      layout.zoneHasCosts[zone] |= cost > 0;
      layout.anyCosts |= cost > 0;
      barCost += cost;
    }
    highest = std::max(highest, barCost);
    longestLabel = std::max(longestLabel, BarLabel(period, bar).size());
  }
  layout.axis = ValueAxisFor(highest);
  layout.pixelsPerCurrency = kPlotHeight / (static_cast<double>(layout.axis.topCents) / 100.0);
  layout.slot = (kPlotRight - kPlotLeft) / std::max(period.barCount, 1);
  layout.labelFontSize = FittingFontSize(longestLabel, layout.slot - 4, 11);
  PlaceLegend(layout, config, chart.unplaced > 0);
  return layout;
}

void AppendHead(std::string& svg, const Layout& layout) {
  AppendFormat(svg,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%.0f\" height=\"%.0f\" "
               "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">\n"
               "<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n",
               kWidth, layout.height, kWidth, layout.height, kWidth, layout.height);
}

// Blanks are kept as the report writes them (a node-month title has two in a row).
void AppendTitle(std::string& svg, std::string_view titleCp437) {
  double size = FittingFontSize(titleCp437.size(), kWidth - 40, 16);
  AppendFormat(svg,
               "<text id=\"title\" xml:space=\"preserve\" x=\"%.0f\" y=\"34\" text-anchor=\"middle\" font-size=\"%.1f\" "
               "font-weight=\"bold\" fill=\"#222222\">%s</text>\n",
               kWidth / 2, size, XmlText(titleCp437).c_str());
}

// Grid lines with their values, and the currency along the axis.
void AppendValueAxis(std::string& svg, const Layout& layout, std::string_view currency) {
  svg += "<g id=\"value-axis\" font-size=\"11\" fill=\"#333333\">\n";
  for (int64_t cents = 0; cents <= layout.axis.topCents; cents += layout.axis.stepCents) {
    double y = kPlotBottom - static_cast<double>(cents) / 100.0 * layout.pixelsPerCurrency;
    AppendFormat(svg,
                 "<line x1=\"%.0f\" y1=\"%.3f\" x2=\"%.0f\" y2=\"%.3f\" stroke=\"#dddddd\"/>"
                 "<text x=\"%.0f\" y=\"%.3f\" text-anchor=\"end\">%s</text>\n",
                 kPlotLeft, y, kPlotRight, y, kPlotLeft - 8, y + 4, TickText(cents, layout.axis.stepCents).c_str());
  }
  AppendFormat(svg,
               "<text x=\"24\" y=\"%.0f\" transform=\"rotate(-90 24 %.0f)\" text-anchor=\"middle\" "
               "font-size=\"12\">Kosten in %s</text>\n</g>\n",
               (kPlotTop + kPlotBottom) / 2, (kPlotTop + kPlotBottom) / 2, XmlText(currency).c_str());
}

// One group per bar, its zones stacked from the bottom in zone order; a piece's tooltip names
// the bar, the zone and the amount.
void AppendBars(std::string& svg, const ChartPeriod& period, const Config& config, const Layout& layout) {
  double width = layout.slot * kBarShare;
  for (int bar = 0; bar < period.barCount; ++bar) {
    double x = kPlotLeft + layout.slot * bar + (layout.slot - width) / 2;
    double top = kPlotBottom;
    std::string label = XmlText(BarLabel(period, bar));
    AppendFormat(svg, "<g id=\"bar-%d\">\n", bar);
    for (int zone = 0; zone < kZoneCount; ++zone) {
      double cost = layout.cost[bar][zone];
      if (cost == 0) continue;
      double height = cost * layout.pixelsPerCurrency;
      top -= height;
      AppendFormat(svg,
                   "<rect id=\"bar-%d-zone-%d\" x=\"%.3f\" y=\"%.4f\" width=\"%.3f\" height=\"%.4f\" "
                   "fill=\"%s\"><title>%s: %s %.2f %s</title></rect>\n",
                   bar, zone, x, top, width, height, kZoneColours[zone], label.c_str(),
                   XmlText(config.zones[zone].name).c_str(), cost, XmlText(config.currency).c_str());
    }
    svg += "</g>\n";
  }
}

void AppendAxisLinesAndLabels(std::string& svg, const ChartPeriod& period, const Layout& layout) {
  AppendFormat(svg,
               "<path d=\"M %.0f %.0f V %.0f H %.0f\" fill=\"none\" stroke=\"#333333\"/>\n"
               "<g id=\"bar-labels\" font-size=\"%.1f\" text-anchor=\"middle\" fill=\"#333333\">\n",
               kPlotLeft, kPlotTop, kPlotBottom, kPlotRight, layout.labelFontSize);
  for (int bar = 0; bar < period.barCount; ++bar)
    AppendFormat(svg, "<text x=\"%.3f\" y=\"%.0f\">%s</text>\n", kPlotLeft + layout.slot * (bar + 0.5),
                 kLabelBaseline, XmlText(BarLabel(period, bar)).c_str());
  svg += "</g>\n";
}

void AppendLegend(std::string& svg, const Config& config, const Layout& layout) {
  svg += "<g id=\"legend\" font-size=\"12\" fill=\"#222222\">\n";
  for (int zone = 0; zone < kZoneCount; ++zone) {
    if (!layout.zoneHasCosts[zone]) continue;
    double x = layout.legendX[zone];
    double y = layout.legendY[zone];
    AppendFormat(svg, "<rect x=\"%.1f\" y=\"%.1f\" width=\"12\" height=\"12\" fill=\"%s\"/>"
                 "<text x=\"%.1f\" y=\"%.1f\">%s</text>\n",
                 x, y, kZoneColours[zone], x + 18, y + 10.5, XmlText(config.zones[zone].name).c_str());
  }
  svg += "</g>\n";
}

// A chart without costs says so; costs that fall on no bar (a date the calendar does not know) are
// named, so the chart never shows less than its report without saying so.
void AppendNotes(std::string& svg, const ChartUnits& chart, const Config& config, const Layout& layout) {
  if (!layout.anyCosts)
    AppendFormat(svg,
                 "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\" font-size=\"14\" fill=\"#666666\">"
                 "Keine Telefonkosten im Zeitraum</text>\n",
                 (kPlotLeft + kPlotRight) / 2, (kPlotTop + kPlotBottom) / 2);
  if (chart.unplaced > 0)
    AppendFormat(svg,
                 "<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\" fill=\"#666666\">Ohne Balken (Datum unbekannt): "
                 "%.2f %s</text>\n",
                 kPlotLeft, layout.noteBaseline, CostOf(chart.unplaced, config.unitPrice),
                 XmlText(config.currency).c_str());
}

}  // namespace

ValueAxis ValueAxisFor(double highestCost) {
  ValueAxis axis;
  if (!(highestCost > 0) || !std::isfinite(highestCost)) return axis;
  double highestCents = std::ceil(highestCost * 100);
  // Steps beyond 5 * 10^17 cents could overflow the top; no real tariff comes near them.
  constexpr int64_t kLargestPower = 100000000000000000;
  constexpr int kMantissas[3] = {1, 2, 5};
  for (int64_t power = 1; power <= kLargestPower; power *= 10) {
    for (int mantissa : kMantissas) {
      axis.stepCents = mantissa * power;
      double steps = std::ceil(highestCents / static_cast<double>(axis.stepCents));
      if (steps <= kMostSteps) {
        axis.topCents = static_cast<int64_t>(steps) * axis.stepCents;
        return axis;
      }
    }
  }
  axis.topCents = kMostSteps * axis.stepCents;
  return axis;
}

std::string CostChartSvg(const ReportRequest& request, const ChartPeriod& period, const ChartUnits& chart,
                         const Config& config) {
  Layout layout = LayoutOf(period, chart, config);
  std::string svg;
  AppendHead(svg, layout);
  AppendTitle(svg, ReportTitle(request));
  AppendValueAxis(svg, layout, config.currency);
  AppendBars(svg, period, config, layout);
  AppendAxisLinesAndLabels(svg, period, layout);
  AppendLegend(svg, config, layout);
  AppendNotes(svg, chart, config, layout);
  svg += "</svg>\n";
  return svg;
}
