// The report's charts as data, drawn as SVG in the HTML page and by the
// Collection window's painter alike: records per day and terminal
// (stacked), a number column's total per day, and the largest differences
// of counted against expected.
#pragma once

#include "report/bar_chart.h"
#include "report/collection_summary.h"

namespace formwick {

// Stacked by terminal; past seven terminals the others are summed.
BarChartData records_chart(const CollectionSummary& summary);
BarChartData number_chart(const NumberSummary& number);
// The 15 largest differences that are not 0, keys down the side.
BarChartData differences_chart(const CountedSummary& counted);
// The height that gives each of its keys a line.
double differences_chart_height(const BarChartData& chart);

} // namespace formwick
