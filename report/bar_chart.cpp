/*
 * Lays out a bar chart as plain geometry that a painter can draw without further layout.
 * lay_out_bar_chart places the title and then the legend (lay_out_legend), and passes the space
 * below them to lay_out_vertical or lay_out_horizontal. Both of those get the value range from
 * value_extent and nice_scale, then push grid lines, axes, bars and texts into the one
 * ChartGeometry passed down the chain. Text widths are estimated from character counts, not
 * measured. When there is more than one series, negative values count as zero, so stacks only grow
 * away from the axis.
 */
#include "report/bar_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace formwick {

namespace {

// Sizes and margins in chart units: the title's font, every other text's font, and the gap kept
// between the edge, the title, the legend and the plot.
constexpr double kTitleSize = 13, kTextSize = 10, kGap = 6;

// A text's width as drawn, from its characters (UTF-8 continuation bytes
// are not characters); sans-serif digits and letters average about 0.6 em.
double text_width(const std::string& text, double size) {
    // Counts characters as the bytes that are not UTF-8 continuation bytes (10xxxxxx). For
    // example, "é" is two bytes but counts once, and "Day" at size 10 is 3 × 10 × 0.6 = 18 wide.
    std::size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return static_cast<double>(chars) * size * 0.6;
}

// The text cut (at a character) to fit `width`, ending in "…" when cut.
std::string fitted(const std::string& text, double width, double size) {
    // Text that already fits is returned as it is, with no ellipsis.
    if (text_width(text, size) <= width) return text;
    std::string out;
    // Steps one whole UTF-8 character at a time: `next` skips continuation bytes, so a cut never
    // splits a multi-byte sequence.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        const std::string longer = out + text.substr(i, next - i);
        // The ellipsis is three bytes but counts as one character. For example, with width 20 at
        // size 10, each character is 6 wide: two characters plus "…" make 18 and fit, while three
        // make 24 and do not, so "Monday" becomes "Mo…".
        if (text_width(longer + "…", size) > width) break;
        out = longer;
        i = next;
    }
    // When not even one character fits, the result is "…" alone.
    return out + "…";
}

// The axis: from `low` to `high` (both multiples of `step`) with about five steps.
struct Scale {
    double low = 0, high = 1, step = 1;
    // Maps a value to 0 at `low` and 1 at `high`. nice_scale always leaves high above low, so the
    // division is never by zero.
    double fraction(double v) const { return (v - low) / (high - low); }
};

// Zero is always inside the range, so bars grow from a zero line. For example, 0..37 gives rough
// 7.4 and power 1. The candidate steps 1, 2 and 5 are below 7.4, so the step is 10 and the axis
// runs 0..40.
Scale nice_scale(double minimum, double maximum) {
    minimum = std::min(minimum, 0.0);
    maximum = std::max(maximum, 0.0);
    // An empty or all-zero range is widened to one unit, so log10 below gets a positive argument.
    if (maximum - minimum <= 0) maximum = minimum + 1;
    const double rough = (maximum - minimum) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough) break;
    }
    // A range with whole-number ends never gets fractional ticks. For example, 0..2 would choose
    // step 0.5, but it is raised to 1, which gives ticks 0, 1, 2.
    if (step < 1 && std::floor(minimum) == minimum && std::floor(maximum) == maximum) step = 1;
    Scale s;
    s.step = step;
    s.low = std::floor(minimum / step) * step;
    s.high = std::ceil(maximum / step) * step;
    // Keeps the range at least one step wide after rounding.
    if (s.high <= s.low) s.high = s.low + step;
    return s;
}

struct Extent {
    double low = 0, high = 0;
};

// The smallest and largest bar ends: a stacked bar ends at its sum.
Extent value_extent(const BarChartData& data) {
    // The extent starts at 0..0, so zero stays inside it even when every bar is positive or every
    // bar is negative.
    Extent e;
    for (std::size_t c = 0; c < data.categories.size(); ++c) {
        double sum = 0;
        for (const BarSeries& s : data.series) {
            const double v = c < s.values.size() ? s.values[c] : 0;
            // Stacked: the bar ends at the sum of its non-negative parts, so values 3, -2 and 4
            // end at 7. Single series: the value itself, which may be negative.
            if (data.series.size() > 1) sum += std::max(v, 0.0);
            else sum = v;
        }
        e.low = std::min(e.low, sum);
        e.high = std::max(e.high, sum);
    }
    return e;
}

// Applies the same clamp as value_extent, so the drawn bars match the scale. A category past the
// end of a series' values reads as 0.
double value_of(const BarChartData& data, std::size_t series, std::size_t category) {
    const std::vector<double>& v = data.series[series].values;
    const double value = category < v.size() ? v[category] : 0;
    return data.series.size() > 1 ? std::max(value, 0.0) : value;
}

double category_total(const BarChartData& data, std::size_t category) {
    double sum = 0;
    for (std::size_t s = 0; s < data.series.size(); ++s) sum += value_of(data, s, category);
    return sum;
}

// The legend, in rows under the title; returns the height it takes.
double lay_out_legend(const BarChartData& data, double top, double width, ChartGeometry& g) {
    // A single series (or none) needs no legend, so the legend takes no height.
    if (data.series.size() < 2) return 0;
    const double swatch = 10, row = 16;
    double x = kGap, y = top;
    for (std::size_t s = 0; s < data.series.size(); ++s) {
        // A series name is cut to half the legend width, so a long name cannot fill a row by
        // itself.
        const std::string name = fitted(data.series[s].name, width / 2, kTextSize);
        // An entry's width is the swatch, a 4-unit gap, the name, and 14 units of space before the
        // next entry.
        const double w = swatch + 4 + text_width(name, kTextSize) + 14;
        // Wraps only when the entry is not the first in its row, so an entry wider than the row
        // still gets placed instead of wrapping forever.
        if (x > kGap && x + w > width) {
            x = kGap;
            y += row;
        }
        g.legend.push_back({x, y + 2, swatch, static_cast<int>(s)});
        g.texts.push_back({x + swatch + 4, y + 11, name, TextAnchor::start, kTextSize});
        x += w;
    }
    // The height is the number of rows times 16; two rows give 32.
    return y + row - top;
}

void lay_out_vertical(const BarChartData& data, double top, ChartGeometry& g) {
    const std::size_t n = data.categories.size();
    const Extent extent = value_extent(data);
    const Scale scale = nice_scale(extent.low, extent.high);

    double tickWidth = 0;
    // Runs to high + step/2 so that rounding in the repeated additions cannot drop the top tick.
    // The widest tick label sets the left margin.
    for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step)
        tickWidth = std::max(tickWidth, text_width(chart_number(v), kTextSize));
    // The left margin is the gap, 16 units for the turned value-axis title when there is one, the
    // tick labels, and 4 units of space.
    const double left = kGap + (data.valueAxis.empty() ? 0 : 16) + tickWidth + 4;
    const double right = g.width - kGap;
    const double plotWidth = std::max(right - left, 1.0);
    // With no categories, the slot is the whole width, and the bar loop below does not run.
    const double slot = n ? plotWidth / static_cast<double>(n) : plotWidth;

    // Category names: level when they fit their slot, else turned upward,
    // and only every k-th one when even turned they would touch.
    double widest = 0;
    for (const std::string& c : data.categories) widest = std::max(widest, text_width(c, kTextSize));
    // Names are turned when the widest one would not fit its slot with 2 units to spare. The same
    // choice applies to every category.
    const bool turn = widest > slot - 2;
    const double labelRoom = turn ? std::min(widest, g.height * 0.3) : kTextSize + 4;
    // Turned names stand side by side, each about 12 units wide. For example, with slots 5 wide,
    // ceil(12 / 5) = 3, so every third category is named. The 0.1 floor keeps the division finite.
    const std::size_t every = turn ? static_cast<std::size_t>(std::ceil((kTextSize + 2) / std::max(slot, 0.1))) : 1;
    // The plot's bottom edge sits above the gap, the category-axis title (16 units, when there is
    // one), the name room and 4 units of space.
    const double bottom = g.height - kGap - (data.categoryAxis.empty() ? 0 : 16) - labelRoom - 4;
    const double plotTop = top + 16; // room for the values above the highest bar
    const double plotHeight = std::max(bottom - plotTop, 1.0);
    // Screen y grows downward, so scale.low maps to `bottom` and scale.high maps to `plotTop`.
    auto y_of = [&](double v) { return bottom - scale.fraction(v) * plotHeight; };

    for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step) {
        const double y = y_of(v);
        g.lines.push_back({left, y, right, y, true});
        // Tick labels are right-aligned 4 units left of the plot. Adding a third of the text size
        // to y places the baseline so the digits sit centred on their grid line.
        g.texts.push_back({left - 4, y + kTextSize / 3, chart_number(v), TextAnchor::end, kTextSize});
    }
    // nice_scale keeps 0 in range, so the zero line always falls inside the plot.
    const double zero = y_of(0);
    g.lines.push_back({left, plotTop, left, bottom, false});
    g.lines.push_back({left, zero, right, zero, false});
    if (!data.valueAxis.empty())
        g.texts.push_back({kGap + 11, plotTop + plotHeight / 2, data.valueAxis, TextAnchor::middle, kTextSize, true, true});
    if (!data.categoryAxis.empty())
        g.texts.push_back({left + plotWidth / 2, g.height - kGap, data.categoryAxis, TextAnchor::middle, kTextSize, true});

    const double barWidth = slot * 0.7;
    for (std::size_t c = 0; c < n; ++c) {
        const double x = left + static_cast<double>(c) * slot + (slot - barWidth) / 2;
        const double middle = x + barWidth / 2;
        double base = 0;
        for (std::size_t s = 0; s < data.series.size(); ++s) {
            const double v = value_of(data, s, c);
            // `y1` and `y2` are the part's two ends, from the running base. min and abs turn them
            // into a positive-height rectangle, including for a negative single-series bar below
            // zero.
            const double y1 = y_of(base), y2 = y_of(base + v);
            g.bars.push_back({x, std::min(y1, y2), barWidth, std::abs(y1 - y2), static_cast<int>(s), c, s, v});
            // A stacked part names its value inside it where it fits.
            const std::string text = chart_number(v);
            // A part is labelled only when stacked, non-zero, at least 12 units tall, and wide
            // enough for its text.
            if (data.series.size() > 1 && v != 0 && std::abs(y1 - y2) >= kTextSize + 2 &&
                text_width(text, kTextSize) <= barWidth - 2)
                g.texts.push_back({middle, (y1 + y2) / 2 + kTextSize / 3, text, TextAnchor::middle, kTextSize});
            base += v;
        }
        const double total = data.series.size() > 1 ? category_total(data, c) : value_of(data, 0, c);
        const std::string text = chart_number(total);
        const double end = y_of(total);
        // The total is level when it fits its slot. Otherwise it is turned when the slot is at
        // least 11 units wide, and otherwise it is left out. Below zero, the text goes under the
        // bar's end: a turned text reads upward from its start, so its start is set 3 units plus
        // its own length below the end.
        if (text_width(text, kTextSize) <= slot - 1)
            g.texts.push_back({middle, total < 0 ? end + kTextSize + 2 : end - 3, text, TextAnchor::middle, kTextSize, true});
        else if (slot >= kTextSize + 1)
            g.texts.push_back({middle + kTextSize / 3, total < 0 ? end + 3 + text_width(text, kTextSize) : end - 3, text,
                               TextAnchor::start, kTextSize, true, true});
        // Only every k-th category is named. A turned name is end-anchored just under the axis, so
        // it reads upward toward the axis, and it is cut to the room computed above.
        if (c % every == 0) {
            if (turn)
                g.texts.push_back({middle + kTextSize / 3, bottom + 4, fitted(data.categories[c], labelRoom, kTextSize),
                                   TextAnchor::end, kTextSize, false, true});
            else
                g.texts.push_back({middle, bottom + 4 + kTextSize, data.categories[c], TextAnchor::middle, kTextSize});
        }
    }
}

void lay_out_horizontal(const BarChartData& data, double top, ChartGeometry& g) {
    const std::size_t n = data.categories.size();
    const Extent extent = value_extent(data);
    const Scale scale = nice_scale(extent.low, extent.high);

    double widest = 0, widestValue = 0;
    for (const std::string& c : data.categories) widest = std::max(widest, text_width(c, kTextSize));
    for (std::size_t c = 0; c < n; ++c)
        widestValue = std::max(widestValue, text_width(chart_number(category_total(data, c)), kTextSize));
    // The category-name column takes at most 35% of the width. Longer names are cut to it further
    // down.
    const double labelRoom = std::min(widest, g.width * 0.35);
    // When any bar ends below zero, an extra column as wide as the widest total is kept left of
    // the plot, for totals drawn beyond negative bars.
    const double left = kGap + labelRoom + 6 + (extent.low < 0 ? widestValue + 4 : 0);
    // Room is kept right of the plot for the totals of positive bars.
    const double right = g.width - kGap - widestValue - 4;
    const double plotWidth = std::max(right - left, 1.0);
    // The plot's bottom leaves room for the value-axis title (16 units) and one row of tick
    // labels.
    const double bottom = g.height - kGap - (data.valueAxis.empty() ? 0 : 16) - kTextSize - 4;
    const double plotHeight = std::max(bottom - top, 1.0);
    // Each category gets an equal row of the plot's height.
    const double slot = n ? plotHeight / static_cast<double>(n) : plotHeight;
    auto x_of = [&](double v) { return left + scale.fraction(v) * plotWidth; };

    for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step) {
        const double x = x_of(v);
        g.lines.push_back({x, top, x, bottom, true});
        g.texts.push_back({x, bottom + 4 + kTextSize, chart_number(v), TextAnchor::middle, kTextSize});
    }
    const double zero = x_of(0);
    g.lines.push_back({left, bottom, right, bottom, false});
    g.lines.push_back({zero, top, zero, bottom, false});
    if (!data.valueAxis.empty())
        g.texts.push_back({left + plotWidth / 2, g.height - kGap, data.valueAxis, TextAnchor::middle, kTextSize, true});
    if (!data.categoryAxis.empty())
        g.texts.push_back({kGap, top - 4, data.categoryAxis, TextAnchor::start, kTextSize, true});

    const double barHeight = slot * 0.7;
    // `slot` is the same for every row, so either every row gets its total and name, or none does.
    // Rows under 9 units get no text.
    const bool named = slot >= kTextSize - 1; // every row, or none, names itself
    for (std::size_t c = 0; c < n; ++c) {
        const double y = top + static_cast<double>(c) * slot + (slot - barHeight) / 2;
        // The text baseline that centres a line of text on the bar's middle.
        const double middle = y + barHeight / 2 + kTextSize / 3;
        double base = 0;
        for (std::size_t s = 0; s < data.series.size(); ++s) {
            const double v = value_of(data, s, c);
            const double x1 = x_of(base), x2 = x_of(base + v);
            g.bars.push_back({std::min(x1, x2), y, std::abs(x2 - x1), barHeight, static_cast<int>(s), c, s, v});
            base += v;
        }
        const double total = data.series.size() > 1 ? category_total(data, c) : value_of(data, 0, c);
        // Bars are still pushed when rows are too thin to name; only the texts are skipped.
        if (!named) continue;
        const double end = x_of(total);
        // The total sits 3 units beyond the bar's end: start-anchored to the right of a positive
        // bar, end-anchored to the left of a negative one.
        g.texts.push_back({total < 0 ? end - 3 : end + 3, middle, chart_number(total),
                           total < 0 ? TextAnchor::end : TextAnchor::start, kTextSize, true});
        // Category names are right-aligned against the edge of the name column, next to the plot.
        g.texts.push_back({kGap + labelRoom, middle, fitted(data.categories[c], labelRoom, kTextSize), TextAnchor::end,
                           kTextSize});
    }
}

} // namespace

// Cycles through eight grey-and-hatch pairs by series index. A negative index uses entry 0, and
// index 9 wraps to entry 1 (235, diagonal).
ChartShade chart_shade(int shade) {
    static const ChartShade shades[] = {
        {150, ShadeHatch::none},     {235, ShadeHatch::diagonal},   {255, ShadeHatch::cross},
        {200, ShadeHatch::horizontal}, {110, ShadeHatch::none},    {255, ShadeHatch::backDiagonal},
        {215, ShadeHatch::vertical}, {180, ShadeHatch::diagonal},
    };
    const std::size_t count = sizeof shades / sizeof shades[0];
    return shades[static_cast<std::size_t>(shade < 0 ? 0 : shade) % count];
}

std::string chart_number(double value) {
    char text[64];
    // Whole values below 1e15 in size are printed through long long with no fraction, so 12.0
    // gives "12".
    if (std::abs(value) < 1e15 && std::floor(value) == value) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        return text;
    }
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    // A small negative such as -0.004 trims to "-0", which is shown as "0".
    return out == "-0" ? "0" : out;
}

// Each part advances `top`, so the title, the legend and the plot stack downward in that order.
ChartGeometry lay_out_bar_chart(const BarChartData& data, double width, double height) {
    ChartGeometry g;
    g.width = width;
    g.height = height;
    double top = kGap;
    if (!data.title.empty()) {
        g.texts.push_back({kGap, top + kTitleSize, fitted(data.title, width - 2 * kGap, kTitleSize), TextAnchor::start,
                           kTitleSize, true});
        top += kTitleSize + kGap;
    }
    top += lay_out_legend(data, top, width - kGap, g);
    top += kGap;
    // The chart counts as empty when it has no categories or no series. Clearing both stops the
    // layouts from reading series 0 for each category when no series exists. With the range 0..0,
    // nice_scale gives an axis from 0 to 1 with step 1.
    const bool empty = data.categories.empty() || data.series.empty();
    // A copy, so the caller's data is never changed.
    BarChartData shown = data;
    if (empty) {
        shown.categories.clear();
        shown.series.clear();
    }
    if (data.horizontal) lay_out_horizontal(shown, top + 12, g);
    else lay_out_vertical(shown, top, g);
    // "No data" is centred in the space below the title and legend.
    if (empty) g.texts.push_back({width / 2, (top + height) / 2, "No data", TextAnchor::middle, kTitleSize});
    return g;
}

} // namespace formwick
