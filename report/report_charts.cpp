/*
 * Turns a CollectionSummary into BarChartData for the report's three kinds of chart: records per
 * day stacked by terminal, one number column's daily totals, and the largest differences between
 * counted and expected as horizontal bars. Each function fills in only titles, axis names,
 * categories and series, and differences_chart_height sizes the last of these; layout and drawing
 * are left to the caller.
 */
#include "report/report_charts.h"

#include <algorithm>

namespace formwick {

namespace {

// A stacked chart names at most this many terminals; the others are summed.
constexpr std::size_t kChartTerminals = 7;
// The differences chart shows at most this many keys.
constexpr std::size_t kChartedDifferences = 15;

} // namespace

BarChartData records_chart(const CollectionSummary& s) {
    BarChartData chart;
    chart.title = "Records per day and terminal";
    chart.categoryAxis = "Day";
    chart.valueAxis = "Records";
    chart.categories = s.days;
    std::vector<std::size_t> order(s.terminals.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // total is recomputed on each comparison of the sort.
    auto total = [&](std::size_t t) {
        long long n = 0;
        for (long long v : s.recordsPerDay[t]) n += v;
        return n;
    };
    // Terminals are ranked by their records over all days, largest first; stable_sort keeps the
    // summary's order among equal totals.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return total(a) > total(b); });
    BarSeries others{"Other terminals", std::vector<double>(s.days.size(), 0)};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t t = order[i];
        // With exactly 8 terminals all 8 are named rather than summing one into "Other terminals";
        // with 9, the 7 largest are named and the other 2 are summed.
        if (i < kChartTerminals || order.size() == kChartTerminals + 1) {
            BarSeries series{s.terminals[t].empty() ? "(no terminal named)" : s.terminals[t], {}};
            for (long long v : s.recordsPerDay[t]) series.values.push_back(static_cast<double>(v));
            chart.series.push_back(std::move(series));
        } else {
            // Each recordsPerDay row is indexed by day, so it must hold one count per entry of
            // s.days.
            for (std::size_t d = 0; d < s.days.size(); ++d) others.values[d] += static_cast<double>(s.recordsPerDay[t][d]);
        }
    }
    // The summed series is added only when it holds at least two terminals.
    if (order.size() > kChartTerminals + 1) chart.series.push_back(std::move(others));
    return chart;
}

BarChartData number_chart(const NumberSummary& n) {
    BarChartData chart;
    chart.title = "Total of " + n.column.label + " per day";
    chart.categoryAxis = "Day";
    chart.valueAxis = n.column.label;
    chart.series.push_back({n.column.label, {}});
    for (const NumberDay& d : n.days) {
        chart.categories.push_back(d.day);
        chart.series[0].values.push_back(d.total);
    }
    return chart;
}

BarChartData differences_chart(const CountedSummary& c) {
    BarChartData chart;
    chart.title = "Largest differences (counted - expected)";
    chart.categoryAxis = "Key";
    chart.valueAxis = "Difference";
    chart.horizontal = true;
    chart.series.push_back({"Difference", {}});
    for (const CountedRow& r : c.rows) {
        // Stops after kChartedDifferences bars or at the first row whose difference is zero, so no
        // bar of zero length is drawn.
        if (chart.categories.size() == kChartedDifferences || r.difference() == 0) break;
        chart.categories.push_back(r.description.empty() ? r.key : r.key + " " + r.description);
        chart.series[0].values.push_back(r.difference());
    }
    return chart;
}

// 60 units plus 18 per bar: 15 bars give 330.
double differences_chart_height(const BarChartData& chart) { return 60 + 18 * static_cast<double>(chart.categories.size()); }

} // namespace formwick
