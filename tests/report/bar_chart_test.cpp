/*
 * Checks that text is escaped for markup and that the bar chart layout places bars, value labels,
 * category names, legend and titles inside the given box. It also checks that the SVG written from
 * a layout reads back as well-formed XML holding the data as plain text. Each chart test builds a
 * BarChartData, lays it out at a width and height, and inspects the resulting ChartGeometry
 * through two helpers: one finds a text by its exact string, the other finds a bar by category and
 * series index.
 */
#include "report/bar_chart.h"
#include "report/chart_svg.h"
#include "report/markup_text.h"
#include "tests/support/xml_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace formwick {
namespace {

// Returns the first text whose string matches exactly, or null, so callers check for null before
// use; when two texts share a string only the first is ever seen.
const ChartText* text_named(const ChartGeometry& g, const std::string& text) {
    for (const ChartText& t : g.texts)
        if (t.text == text) return &t;
    return nullptr;
}

// Throws instead of returning a missing bar, so a layout that leaves a bar out fails the test
// rather than yielding an invalid reference.
const ChartBar& bar_at(const ChartGeometry& g, std::size_t category, std::size_t series) {
    for (const ChartBar& b : g.bars)
        if (b.category == category && b.series == series) return b;
    throw std::runtime_error("no such bar");
}

TEST(MarkupText, KeepsDataAsText) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"Nuts & Bolts", "Nuts &amp; Bolts"},
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        {"01\x1d" "2345", "01\xe2\x90\x9d" "2345"},         // a GS1 separator shows as its picture
        {std::string("a\0b", 3), "a\xe2\x90\x80" "b"},      // NUL too
        {"caf\xe9", "caf\xef\xbf\xbd"},                    // a byte that is no UTF-8
        {"Stra\xc3\x9f" "e \xe2\x82\xac", "Stra\xc3\x9f" "e \xe2\x82\xac"}, // UTF-8 stays
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},          // a surrogate is no character
    };
    // Each input is streamed with a failure so the case that broke is named.
    for (const auto& c : cases) EXPECT_EQ(markup_text(c.in), c.out) << c.in;
}

TEST(BarChart, BarsStandOnTheAxisInProportionWithTheirValues) {
    BarChartData data;
    data.title = "Records per day";
    data.categoryAxis = "Day";
    data.valueAxis = "Records";
    data.categories = {"2026-12-01", "2026-12-02", "2026-12-03"};
    data.series = {{"Records", {3, 10, 0}}};
    const ChartGeometry g = lay_out_bar_chart(data, 600, 300);

    ASSERT_EQ(g.bars.size(), 3u);
    const ChartBar &a = bar_at(g, 0, 0), &b = bar_at(g, 1, 0), &c = bar_at(g, 2, 0);
    // Comparing bottoms rather than tops checks that bars of different heights share one base
    // line.
    EXPECT_NEAR(a.y + a.height, b.y + b.height, 0.01); // one base line
    // Heights keep the values' ratio: 10 over 3 gives about 3.33.
    EXPECT_NEAR(b.height / a.height, 10.0 / 3.0, 0.01);
    // A zero value gives a bar of no height, which is still laid out and labelled in the loop
    // below.
    EXPECT_EQ(c.height, 0);
    EXPECT_LT(a.x, b.x);
    EXPECT_LT(b.x, c.x);
    // Each value stands above its bar, each day under it.
    for (std::size_t i = 0; i < 3; ++i) {
        const ChartBar& bar = bar_at(g, i, 0);
        // Value labels are found by formatting the bar's value the same way the layout does, so 3,
        // 10 and 0 become the texts 3, 10 and 0.
        const ChartText* value = text_named(g, chart_number(bar.value));
        const ChartText* day = text_named(g, data.categories[i]);
        ASSERT_TRUE(value && day) << i;
        // The category name is centred on its bar.
        EXPECT_NEAR(day->x, bar.x + bar.width / 2, 0.01);
        EXPECT_GT(day->y, bar.y + bar.height);
    }
    // Only a bold text reading 10 counts here, so another text with the same digits cannot stand
    // in for the value label.
    const ChartText* ten = nullptr;
    for (const ChartText& t : g.texts)
        if (t.text == "10" && t.bold) ten = &t;
    ASSERT_TRUE(ten);
    EXPECT_NEAR(ten->x, b.x + b.width / 2, 0.01);
    EXPECT_LT(ten->y, b.y);
    EXPECT_TRUE(text_named(g, "Records per day") && text_named(g, "Day") && text_named(g, "Records"));
    // Every text must fall within the 600 by 300 box given to the layout.
    for (const ChartText& t : g.texts) {
        EXPECT_GE(t.x, 0);
        EXPECT_LE(t.x, 600);
        EXPECT_GE(t.y, 0);
        EXPECT_LE(t.y, 300);
    }
}

TEST(BarChart, StackedSeriesSitOnEachOtherWithTheirTotalAboveAndAShadeEach) {
    BarChartData data;
    data.categories = {"Mon", "Tue"};
    data.series = {{"T1", {40, 10}}, {"T2", {20, 0}}, {"T3", {40, 30}}};
    const ChartGeometry g = lay_out_bar_chart(data, 500, 300);

    // Mon's parts are 40, 20 and 40: the second sits on the first, the third on the second, the
    // outer two are equal and the middle one is half their height.
    const ChartBar &a = bar_at(g, 0, 0), &b = bar_at(g, 0, 1), &c = bar_at(g, 0, 2);
    EXPECT_NEAR(b.y + b.height, a.y, 0.01);
    EXPECT_NEAR(c.y + c.height, b.y, 0.01);
    EXPECT_NEAR(a.height, c.height, 0.01);
    EXPECT_NEAR(b.height * 2, a.height, 0.01);
    EXPECT_TRUE(text_named(g, "100")); // the first day's total
    EXPECT_TRUE(text_named(g, "40"));  // Tue's total, and a part of Mon
    ASSERT_EQ(g.legend.size(), 3u);
    for (const char* name : {"T1", "T2", "T3"}) EXPECT_TRUE(text_named(g, name)) << name;
    // Told apart in black and white: each series' grey or hatch differs.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            // Shades are taken from the series index alone, so these three pairs cover every
            // series shown.
            const ChartShade s = chart_shade(i), t = chart_shade(j);
            EXPECT_TRUE(s.grey != t.grey || s.hatch != t.hatch) << i << " " << j;
        }
}

TEST(BarChart, HorizontalBarsGrowEitherWayFromZero) {
    BarChartData data;
    data.horizontal = true;
    data.categories = {"0004711 Long article name", "0000815"};
    data.series = {{"Difference", {-25, 50}}};
    const ChartGeometry g = lay_out_bar_chart(data, 600, 200);
    const ChartBar &minus = bar_at(g, 0, 0), &plus = bar_at(g, 1, 0);
    // The negative bar ends where the positive one begins, and 50 against 25 gives twice the
    // width.
    EXPECT_NEAR(minus.x + minus.width, plus.x, 0.01); // both start at the zero line
    EXPECT_NEAR(plus.width, 2 * minus.width, 0.01);
    const ChartText* label = text_named(g, "-25");
    ASSERT_TRUE(label);
    // The negative bar's value label is placed left of where that bar starts.
    EXPECT_LT(label->x, minus.x);
    EXPECT_TRUE(text_named(g, "0000815")); // a key keeps its leading zeros
}

TEST(BarChart, ManyDaysTurnTheirNamesAndStayInsideTheBox) {
    BarChartData data;
    // Ninety categories with seven-digit values crowd the axis, forcing labels to turn while every
    // text still has to stay within 700 by 300.
    for (int d = 1; d <= 90; ++d) {
        data.categories.push_back("2026-10-" + std::to_string(d));
    }
    data.series = {{"A", std::vector<double>(90, 1234567)}};
    const ChartGeometry g = lay_out_bar_chart(data, 700, 300);
    for (const ChartText& t : g.texts) {
        EXPECT_GE(t.x, 0);
        EXPECT_LE(t.x, 700);
        EXPECT_GE(t.y, 0);
        EXPECT_LE(t.y, 300);
    }
    // The first day's name must exist and be rotated.
    EXPECT_TRUE(text_named(g, "2026-10-1") && text_named(g, "2026-10-1")->rotated);
}

TEST(BarChart, EmptyChartSaysSo) {
    // With no categories and no series the layout yields no bars and a placeholder text instead.
    const ChartGeometry g = lay_out_bar_chart(BarChartData{"Nothing", "", "", {}, {}, false}, 300, 200);
    EXPECT_TRUE(g.bars.empty());
    EXPECT_TRUE(text_named(g, "No data"));
}

TEST(ChartNumber, WholeAndFraction) {
    EXPECT_EQ(chart_number(12345), "12345");
    EXPECT_EQ(chart_number(-3), "-3");
    EXPECT_EQ(chart_number(2.5), "2.5");
    // Fractions round to two places, so 0.126 becomes 0.13, and a value that rounds to zero shows
    // as 0 without a sign.
    EXPECT_EQ(chart_number(0.126), "0.13");
    EXPECT_EQ(chart_number(-0.001), "0");
}

// Walks the parsed tree depth first, collecting each text element's content, counting rects filled
// by a pattern whose id starts with the chart's prefix, and failing if any script element appears.
void collect_texts(const testing::XmlElement& e, std::vector<std::string>& texts, int& patternBars) {
    if (e.name == "text") texts.push_back(e.text);
    if (e.name == "rect" && e.attribute("fill").starts_with("url(#c1-s")) ++patternBars;
    EXPECT_NE(e.name, "script");
    for (const auto& child : e.children) collect_texts(*child, texts, patternBars);
}

// The SVG is read back by a strict XML reader: well-formed, every text of
// the data as it was given, nothing of it taken as markup.
TEST(ChartSvg, IsWellFormedXmlAndHoldsTheDataAsText) {
    BarChartData data;
    data.title = "Counts <b>& \"more\"</b>";
    data.categories = {"</svg><script>alert(1)</script>", "01\x1d" "99", "caf\xe9"};
    data.series = {{"T'1", {1, 2, 3}}, {"T&2", {4, 5, 6}}};
    // The chart id passed here becomes the prefix of the pattern ids counted below.
    const std::string svg = chart_svg(lay_out_bar_chart(data, 640, 320), "c1");

    std::string error;
    const auto root = testing::parse_xml(svg, error);
    // On a parse failure the reader's error and the whole SVG are printed.
    ASSERT_TRUE(root) << error << "\n" << svg;
    EXPECT_EQ(root->name, "svg");
    EXPECT_EQ(root->attribute("xmlns"), "http://www.w3.org/2000/svg");
    std::vector<std::string> texts;
    int patternBars = 0;
    collect_texts(*root, texts, patternBars);
    // Totals 5, 7 and 9 are the stacked sums 1+4, 2+5 and 3+6 of the three categories.
    for (const std::string& want : {std::string("Counts <b>& \"more\"</b>"), std::string("</svg><script>alert(1)</script>"),
                                   std::string("01\xe2\x90\x9d" "99"), std::string("caf\xef\xbf\xbd"), std::string("T'1"),
                                   std::string("T&2"), std::string("5"), std::string("7"), std::string("9")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    // Two series over three categories give six stacked parts, plus one legend swatch per series.
    EXPECT_EQ(patternBars, 6 + 2); // the stacked parts and the legend's swatches
}

} // namespace
} // namespace formwick
