// A bar chart as geometry: the bars, axes, grid lines and texts laid out in
// a box of a given size. The HTML report draws it as SVG and a window draws
// the same shapes with its own painter, so both show one chart.
//
// Bars are told apart by a shade (a grey with a hatch), never by colour
// alone, and every bar carries its value as a text, so a chart printed in
// black and white reads the same.
#pragma once

#include <string>
#include <vector>

namespace formwick {

// One series of values, a value per category; several series stack.
struct BarSeries {
    std::string name;
    std::vector<double> values;
};

struct BarChartData {
    std::string title;
    std::string categoryAxis; // "Day"
    std::string valueAxis;    // "Records"
    std::vector<std::string> categories;
    std::vector<BarSeries> series; // one: plain bars; more: stacked (values >= 0)
    // Categories down the side and bars growing to the right (long names,
    // such as article keys); otherwise categories along the bottom.
    bool horizontal = false;
};

enum class TextAnchor { start, middle, end };

struct ChartText {
    double x = 0, y = 0; // the anchor point on the text's baseline
    std::string text;
    TextAnchor anchor = TextAnchor::start;
    double size = 11;
    bool bold = false;
    bool rotated = false; // turned a quarter left, reading upward
};

struct ChartBar {
    double x = 0, y = 0, width = 0, height = 0;
    int shade = 0;        // the series: which grey and hatch
    std::size_t category = 0;
    std::size_t series = 0;
    double value = 0;
};

struct ChartLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool grid = false; // a faint grid line; otherwise an axis
};

// A legend entry: a swatch of the series' shade and its name.
struct ChartLegendEntry {
    double x = 0, y = 0, size = 0; // the swatch
    int shade = 0;
};

struct ChartGeometry {
    double width = 0, height = 0;
    std::vector<ChartLine> lines;
    std::vector<ChartBar> bars;
    std::vector<ChartLegendEntry> legend;
    std::vector<ChartText> texts;
};

// How a series is filled: a grey (0 black .. 255 white) and a hatch over it.
enum class ShadeHatch { none, diagonal, cross, horizontal, vertical, backDiagonal };
struct ChartShade {
    int grey = 0;
    ShadeHatch hatch = ShadeHatch::none;
};
ChartShade chart_shade(int shade);

// Lays the chart out in a box of width x height units (SVG user units, or
// pixels in a window). An empty chart has its axes and a "No data" text.
ChartGeometry lay_out_bar_chart(const BarChartData& data, double width, double height);

// The value as a bar's text and on the axis: whole numbers without a
// fraction, others with up to two decimals, digits grouped by thin spaces
// in neither case (a plain "12345").
std::string chart_number(double value);

} // namespace formwick
