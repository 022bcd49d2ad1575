// The cost chart of a period report as an SVG 1.1 file: the report's title above, a bar per hour,
// day or month, each bar stacked by tariff zone, the zones with costs in a legend, the currency on
// the value axis with round ticks. Plain SVG without script, readable at its natural size.
//
// Each stacked piece is a rect with id "bar-<bar>-zone-<zone>" (bars and zones counted from 0),
// and every height is the piece's cost times one pixels-per-currency scale, so a reader can take
// the costs back from the picture.
#pragma once

#include <cstdint>
#include <string>

#include "config/config.h"
#include "reports/cost_chart.h"
#include "vocabulary/report_request.h"

// The value axis from 0 to top in steps of step, both in cents: step is 1, 2 or 5 times a power of
// ten, top the first multiple of step at or above the highest bar: the smallest such step that
// needs at most eight steps, so the axis has up to eight grid lines above 0. A chart
// without costs gets an axis of one step of 1.00.
struct ValueAxis {
  int64_t stepCents = 100;
  int64_t topCents = 100;
};
ValueAxis ValueAxisFor(double highestCost);

// The whole file, UTF-8 with LF line ends.
std::string CostChartSvg(const ReportRequest& request, const ChartPeriod& period, const ChartUnits& chart,
                         const Config& config);
