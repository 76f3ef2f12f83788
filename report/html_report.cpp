/*
 * Builds the collection report as one HTML string from a CollectionSummary and ReportFacts. A Page
 * accumulates the output: raw appends fixed markup as given, while text and element pass every
 * string from the summary or the facts through append_markup_text, so those strings land only as
 * text. html_report writes the head with its Content-Security-Policy and inline style, then a list
 * of facts and the summary's notes, then the sections in a fixed order: deliveries, counted
 * against expected, totals per day and keys. Charts come from report_charts, laid out by
 * lay_out_bar_chart and drawn inline by chart_svg. Long lists are capped, and a note then says how
 * many rows are shown.
 */
#include "report/html_report.h"

#include "report/bar_chart.h"
#include "report/chart_svg.h"
#include "report/report_charts.h"
#include "report/markup_text.h"
#include "collect/record_day.h"

#include <algorithm>
#include <cmath>

namespace formwick {

namespace {

// At most this many deliveries are listed, taken from the end of the summary's deliveries.
constexpr std::size_t kListedDeliveries = 300;
// At most this many rows of the counted table are listed.
constexpr std::size_t kListedDifferences = 50;

// The style sits inline because the page's policy allows only inline styles and fetches nothing;
// the @page box and the break rules keep headings, rows and figures whole when printed on A4.
constexpr const char* kStyle =
    "@page{size:A4;margin:14mm 12mm}"
    "body{font-family:'DejaVu Sans',Arial,sans-serif;font-size:10pt;color:#000;background:#fff;margin:1em auto;"
    "max-width:186mm}"
    "h1{font-size:16pt;margin:0 0 .4em}h2{font-size:13pt;margin:1.4em 0 .4em;border-bottom:1px solid #000;"
    "break-after:avoid}h3{font-size:11pt;margin:1em 0 .3em;break-after:avoid}"
    "table{border-collapse:collapse;margin:.3em 0 .8em;font-size:9pt}"
    "th,td{border:1px solid #999;padding:1px 5px;text-align:left;vertical-align:top}"
    "th{background:#eee}td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}"
    "tr{break-inside:avoid}figure{margin:.4em 0;break-inside:avoid}"
    "svg.chart{width:100%;height:auto}p.note{font-style:italic}"
    "dl{display:grid;grid-template-columns:max-content auto;gap:1px 12px;margin:0}dt{font-weight:bold}dd{margin:0}";

// Collects the page; raw is for fixed markup only, and any text that comes from data goes through
// text or element.
class Page {
public:
    void raw(std::string_view s) { out_ += s; }
    void text(std::string_view s) { append_markup_text(out_, s); }
    // An element holding text only.
    void element(const char* tag, std::string_view s, const char* cls = nullptr) {
        out_ += '<';
        out_ += tag;
        if (cls) out_ += std::string(" class=\"") + cls + "\"";
        out_ += '>';
        text(s);
        out_ += "</";
        out_ += tag;
        out_ += '>';
    }
    // A cell whose flag is set gets class "n" and is right-aligned; if `numeric` is shorter than
    // `cells`, the remaining cells stay left-aligned.
    void row(const std::vector<std::string>& cells, const std::vector<bool>& numeric, bool header = false) {
        raw("<tr>");
        for (std::size_t i = 0; i < cells.size(); ++i)
            element(header ? "th" : "td", cells[i], i < numeric.size() && numeric[i] ? "n" : nullptr);
        raw("</tr>");
    }
    // Each chart is passed a distinct second argument to chart_svg, "c1", "c2" and so on in
    // drawing order, counted by charts_.
    void chart(const BarChartData& data, double width, double height) {
        raw("<figure>");
        raw(chart_svg(lay_out_bar_chart(data, width, height), "c" + std::to_string(++charts_)));
        raw("</figure>");
    }
    std::string& str() { return out_; }

private:
    std::string out_;
    int charts_ = 0;
};

// Tables format numbers with the same function the charts use, so both show a value alike.
std::string num(double v) { return chart_number(v); }

void deliveries_section(Page& p, const CollectionSummary& s) {
    p.raw("<h2>Deliveries</h2>");
    // With no records in the period, a note replaces the chart and the table, so no delivery is
    // listed either.
    if (s.records == 0) {
        p.element("p", "No records in this period.", "note");
        return;
    }
    p.chart(records_chart(s), 680, 300);

    p.raw("<table><thead>");
    p.row({"Terminal", "File", "Received", "Records", "Delivery"}, {false, false, false, true, false}, true);
    p.raw("</thead><tbody>");
    // With 420 deliveries, shown is 300 and the loop starts at index 120, listing the last 300
    // entries.
    const std::size_t shown = std::min(s.deliveries.size(), kListedDeliveries);
    for (std::size_t i = s.deliveries.size() - shown; i < s.deliveries.size(); ++i) {
        const DeliveryRow& d = s.deliveries[i];
        p.row({d.terminal.empty() ? "(not named)" : d.terminal, d.file, local_time(d.receivedAt), std::to_string(d.records), d.kind},
              {false, false, false, true, false});
    }
    p.raw("</tbody></table>");
    if (shown < s.deliveries.size())
        p.element("p", "The latest " + std::to_string(shown) + " of " + std::to_string(s.deliveries.size()) +
                           " deliveries are listed.", "note");
}

void numbers_section(Page& p, const CollectionSummary& s) {
    if (s.numbers.empty()) return;
    p.raw("<h2>Totals per day</h2>");
    for (const NumberSummary& n : s.numbers) {
        p.element("h3", n.column.label);
        p.chart(number_chart(n), 680, 240);
        p.raw("<table><thead>");
        p.row({"Day", "Values", "Total", "Smallest", "Largest"}, {false, true, true, true, true}, true);
        p.raw("</thead><tbody>");
        for (const NumberDay& d : n.days)
            p.row({d.day, std::to_string(d.values), num(d.total), num(d.smallest), num(d.largest)},
                  {false, true, true, true, true});
        p.raw("</tbody><tfoot>");
        // The whole-period row is written as header cells in the table foot.
        p.row({"All days", std::to_string(n.all.values), num(n.all.total), num(n.all.smallest), num(n.all.largest)},
              {false, true, true, true, true}, true);
        p.raw("</tfoot></table>");
    }
}

// Columns are the key, its description, its record count, then one per number column in the order
// of s.numbers, which matches the order of KeyRow::totals.
void key_table(Page& p, const CollectionSummary& s, const std::vector<KeyRow>& rows, const std::string& key) {
    std::vector<std::string> head = {key, "Description", "Records"};
    std::vector<bool> numeric = {false, false, true};
    for (const NumberSummary& n : s.numbers) {
        head.push_back(n.column.label);
        numeric.push_back(true);
    }
    p.raw("<table><thead>");
    p.row(head, numeric, true);
    p.raw("</thead><tbody>");
    for (const KeyRow& r : rows) {
        std::vector<std::string> cells = {r.key, r.description, std::to_string(r.records)};
        for (double t : r.totals) cells.push_back(num(t));
        p.row(cells, numeric);
    }
    p.raw("</tbody></table>");
}

void keys_section(Page& p, const CollectionSummary& s) {
    if (s.keys.empty()) return;
    p.raw("<h2>Keys</h2>");
    for (const KeySummary& k : s.keys) {
        p.element("h3", k.column.label + ": the " + std::to_string(k.mostRecords.size()) + " with the most records (of " +
                            std::to_string(k.distinct) + ")");
        key_table(p, s, k.mostRecords, k.column.label);
        // The largest-totals table needs at least one number column to rank by and to show.
        if (!k.largestTotals.empty() && !s.numbers.empty()) {
            p.element("h3", k.column.label + ": the " + std::to_string(k.largestTotals.size()) + " with the largest totals");
            key_table(p, s, k.largestTotals, k.column.label);
        }
    }
}

void counted_section(Page& p, const CollectionSummary& s) {
    if (!s.counted) return;
    const CountedSummary& c = *s.counted;
    p.raw("<h2>Counted against expected</h2><dl>");
    // The lookup's stored time is shown in local time, like each delivery's receipt.
    const std::pair<std::string, std::string> facts[] = {
        {"Counted", c.countedLabel},
        {"Expected", c.expectedLabel + " in " + c.lookupFile + " (stored " + local_time(c.lookupStoredAt) + ")"},
        {"Expected in all", num(c.expectedTotal)},
        {"Counted in all", num(c.countedTotal)},
        {"Keys that differ", std::to_string(c.differing)},
        {"Expected, never counted", std::to_string(c.expectedNeverCounted)},
        {"Counted, never expected", std::to_string(c.countedNeverExpected)},
    };
    for (const auto& [term, value] : facts) {
        p.element("dt", term);
        p.element("dd", value);
    }
    p.raw("</dl>");
    const BarChartData chart = differences_chart(c);
    // The chart is left out when it has no bars, that is, when there are no rows or the first row
    // has no difference.
    if (!chart.categories.empty())
        p.chart(chart, 680, differences_chart_height(chart));
    p.raw("<table><thead>");
    const std::vector<bool> numeric = {false, false, true, true, true};
    p.row({"Key", "Description", "Expected", "Counted", "Difference"}, numeric, true);
    p.raw("</thead><tbody>");
    std::size_t listed = 0;
    for (const CountedRow& r : c.rows) {
        // listed is compared before it is incremented, so rows 0 to 49 are written and the loop
        // ends on reaching the 51st row.
        if (listed++ == kListedDifferences) break;
        // A missing side is shown in words, while difference() counts it as 0: expected 12 and
        // never counted gives -12.
        p.row({r.key, r.description, r.expected ? num(*r.expected) : "never expected",
               r.counted ? num(*r.counted) : "never counted", num(r.difference())},
              numeric);
    }
    p.raw("</tbody></table>");
    // The note appears only when rows were cut off at kListedDifferences.
    if (c.rows.size() > kListedDifferences)
        p.element("p", "The " + std::to_string(kListedDifferences) + " largest differences of " +
                           std::to_string(c.rows.size()) + " keys are listed.", "note");
}

} // namespace

// Both empty gives "all records"; only `to` empty gives "from A on"; only `from` empty gives "up
// to B"; both set gives "from A to B".
std::string report_period(const std::string& from, const std::string& to) {
    if (from.empty() && to.empty()) return "all records";
    return (from.empty() ? "up" : "from " + from) + (to.empty() ? " on" : " to " + to);
}

std::string html_report(const CollectionSummary& s, const ReportFacts& facts) {
    Page p;
    p.raw("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
          "img-src data:\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>");
    // The same title is escaped into both the <title> and the h1.
    const std::string title = "Collection report" + (facts.application.empty() ? "" : ": " + facts.application);
    p.text(title);
    p.raw("</title><style>");
    p.raw(kStyle);
    p.raw("</style></head><body>");
    p.element("h1", title);
    p.raw("<dl>");
    const std::pair<std::string, std::string> head[] = {
        {"Application", facts.application.empty() ? "(no definition given)" : facts.application},
        {"Version", facts.version.empty() ? "(none)" : facts.version},
        {"Store", facts.store},
        {"Data file", s.table},
        {"Period", facts.period},
        {"Records", std::to_string(s.records) + (s.firstDay.empty() ? "" : ", " + s.firstDay + " to " + s.lastDay)},
        {"Terminals", std::to_string(s.terminals.size())},
        {"Made", facts.madeAt},
    };
    for (const auto& [term, value] : head) {
        p.element("dt", term);
        p.element("dd", value);
    }
    p.raw("</dl>");
    // The summary's notes stand before the sections so that what was chosen or left out is read
    // first.
    for (const std::string& note : s.notes) p.element("p", note, "note");
    deliveries_section(p, s);
    counted_section(p, s);
    numbers_section(p, s);
    keys_section(p, s);
    p.raw("</body></html>\n");
    // The buffer is moved out; the Page is not used again.
    return std::move(p.str());
}

} // namespace formwick
