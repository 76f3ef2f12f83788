/*
 * Writes a ChartGeometry as a single SVG string. It first collects the distinct shades used by
 * bars and legend swatches and emits one fill pattern per shade inside defs. The pattern ids are
 * built from `id`, "-s" and the shade number, and fills point to them by the same name. Lines,
 * bars, legend swatches and texts follow in that order, so each later group paints over the
 * earlier ones. Every number is written with at most one decimal.
 */
#include "report/chart_svg.h"

#include "report/markup_text.h"

#include <cstdio>
#include <set>

namespace formwick {

namespace {

// One decimal, with a trailing ".0" dropped: 12.34 gives "12.3" and 7.0 gives "7". A small
// negative such as -0.04 gives "-0.0", then "-0", then "0".
std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string out = text;
    if (out.size() > 2 && out.ends_with(".0")) out.resize(out.size() - 2);
    return out == "-0" ? "0" : out;
}

// The same level in all three channels gives a grey; for example, 150 gives "#969696". Levels
// 0..255 need exactly the seven characters plus the terminator.
std::string grey(int level) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", level, level, level);
    return text;
}

// The lines of a hatch in a 6 x 6 tile.
const char* hatch_path(ShadeHatch hatch) {
    // The short strokes near the corners of a diagonal tile continue the lines of neighbouring
    // tiles, so the hatch runs unbroken across tile edges.
    switch (hatch) {
    case ShadeHatch::diagonal: return "M0,6L6,0M-1,1L1,-1M5,7L7,5";
    case ShadeHatch::backDiagonal: return "M0,0L6,6M-1,5L1,7M5,-1L7,1";
    case ShadeHatch::cross: return "M0,6L6,0M0,0L6,6";
    case ShadeHatch::horizontal: return "M0,3L6,3";
    case ShadeHatch::vertical: return "M3,0L3,6";
    case ShadeHatch::none: break;
    }
    return "";
}

// The pattern id must match the url() built for bars and swatches in chart_svg. userSpaceOnUse
// keeps the tile 6 units wide whatever the size of the shape it fills.
void fill_pattern(std::string& out, const std::string& id, int shade) {
    const ChartShade s = chart_shade(shade);
    out += "<pattern id=\"" + id + "-s" + std::to_string(shade) +
           "\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\"><rect width=\"6\" height=\"6\" fill=\"" +
           grey(s.grey) + "\"/>";
    if (s.hatch != ShadeHatch::none)
        out += std::string("<path d=\"") + hatch_path(s.hatch) + "\" stroke=\"#000\" stroke-width=\"0.8\"/>";
    out += "</pattern>";
}

void rect(std::string& out, double x, double y, double w, double h, const std::string& fill) {
    out += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
           "\" fill=\"" + fill + "\" stroke=\"#000\" stroke-width=\"0.6\"/>";
}

} // namespace

std::string chart_svg(const ChartGeometry& chart, const std::string& id) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + num(chart.width) +
                      " " + num(chart.height) + "\" width=\"" + num(chart.width) + "\" height=\"" + num(chart.height) +
                      "\" font-family=\"DejaVu Sans, Arial, sans-serif\" role=\"img\">";
    // A std::set emits each shade's pattern once, in ascending order, even when many bars share
    // it.
    std::set<int> shades;
    for (const ChartBar& b : chart.bars) shades.insert(b.shade);
    for (const ChartLegendEntry& l : chart.legend) shades.insert(l.shade);
    // A chart with no bars and no legend, such as "No data", gets no defs element.
    if (!shades.empty()) {
        out += "<defs>";
        for (int s : shades) fill_pattern(out, id, s);
        out += "</defs>";
    }
    for (const ChartLine& l : chart.lines)
        out += "<line x1=\"" + num(l.x1) + "\" y1=\"" + num(l.y1) + "\" x2=\"" + num(l.x2) + "\" y2=\"" + num(l.y2) +
               (l.grid ? "\" stroke=\"#bbb\" stroke-width=\"0.5\"/>" : "\" stroke=\"#000\" stroke-width=\"1\"/>");
    for (const ChartBar& b : chart.bars) {
        // Parts with zero height or width, such as zero values, are skipped. Their texts are still
        // written below.
        if (b.width <= 0 || b.height <= 0) continue;
        rect(out, b.x, b.y, b.width, b.height, "url(#" + id + "-s" + std::to_string(b.shade) + ")");
    }
    for (const ChartLegendEntry& l : chart.legend)
        rect(out, l.x, l.y, l.size, l.size, "url(#" + id + "-s" + std::to_string(l.shade) + ")");
    for (const ChartText& t : chart.texts) {
        out += "<text x=\"" + num(t.x) + "\" y=\"" + num(t.y) + "\" font-size=\"" + num(t.size) + "\"";
        if (t.anchor != TextAnchor::start) out += t.anchor == TextAnchor::middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
        if (t.bold) out += " font-weight=\"bold\"";
        // The text is turned by -90° about its own anchor, so it reads upward.
        if (t.rotated) out += " transform=\"rotate(-90 " + num(t.x) + " " + num(t.y) + ")\"";
        // A white outline under the letters keeps a value readable over a hatch.
        out += " stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\" stroke-linejoin=\"round\">";
        append_markup_text(out, t.text);
        out += "</text>";
    }
    return out + "</svg>";
}

} // namespace formwick
