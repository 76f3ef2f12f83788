// formwick-cli report STORE : what a collection store holds, as one
// self-contained HTML page with its charts.
#include "cli/collected_files.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "collect/data_file_names.h"
#include "collect/store_opener.h"
#include "model/text_codec.h"
#include "report/html_report.h"
#include "report/summary_workbook.h"
#include "web/page/make_web_page.h"

#include <cstdio>

namespace formwick::cli {

namespace {

constexpr const char* kUsage = "STORE [--schema NAME] [--definition DEF] [--data N] [--from DATE] [--to DATE] "
                               "[--counted FIELD] [--expected FIELD] [-o REPORT.html] [--workbook FILE.xlsx]";

const HelpRegistration help(
    "report",
    "Writes what a collection store (made by \"collect\" or \"receive --into\") holds as\n"
    "one HTML page that opens in any browser without a network and prints on A4:\n"
    "the deliveries (records per day and terminal as a chart, and their list), per\n"
    "number field the total, smallest and largest value per day, per key field the\n"
    "50 keys with the most records and with the largest totals (with the description\n"
    "from the lookup file), and, when a lookup file stored with \"collect --lookup\"\n"
    "holds an expected quantity, each key's count against it, largest differences\n"
    "first. A day is the record's date where records carry one, else the day the\n"
    "delivery was received.\n"
    "\n"
    "STORE is a store file or a PostgreSQL server, postgresql://[user@]host[:port]/db\n"
    "as libpq reads it (its password is never shown).\n"
    "\n"
    "options:\n"
    "  --schema NAME      the schema of a server store (default \"formwick\")\n"
    "  --definition DEF   the application the records come from: its name, version\n"
    "                     and data files head the report\n"
    "  --data N           report data file N (1..3; needs --definition); without it\n"
    "                     the definition's first data file in the store\n"
    "  --from DATE        only days from DATE on (YYYY-MM-DD)\n"
    "  --to DATE          only days up to DATE\n"
    "  --counted FIELD    the number field counted (a label such as \"Quantity\" or a\n"
    "                     name such as \"Var 2\"); without it the first number field\n"
    "  --expected FIELD   the lookup field that holds the expected quantity (\"Ordered\"\n"
    "                     or \"Look 1-3\"); without it a lookup field of numbers only\n"
    "  -o REPORT.html     where the report goes (replaced whole, never half)\n"
    "  --workbook FILE.xlsx  the same summary as an Excel workbook: the sheet\n"
    "                     \"Counted against expected\" (every key, largest differences\n"
    "                     first) and a sheet per key field with all its keys; numbers\n"
    "                     as numbers, keys as text with their leading zeros\n"
    "  (-o, --workbook or both)\n"
    "\n"
    "exit status: 0 written, 1 the store or a field could not be read, 2 usage\n");

// Checks shape and ranges only: the whole string must be 10 characters, and the trailing %c makes
// sscanf return 4 when anything follows, which fails the test. "2026-12-13" passes, "2026-1-05"
// fails on length, and any day from 1 to 31 is accepted whatever the month.
bool is_day(const std::string& s) {
    int y = 0, m = 0, d = 0;
    char end = 0;
    return s.size() == 10 && std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &end) == 3 && m >= 1 && m <= 12 &&
           d >= 1 && d <= 31;
}

struct ReportArgs {
    std::string store, schema, definition, out, workbook, from, to, counted, expected;
    int data = 0;
};

// The store is gathered as a positional list, so that both zero and several stores can be refused
// with their own messages.
bool parse_args(const Args& args, ReportArgs& r) {
    std::vector<std::string> stores;
    OptionParser parser("report", kUsage);
    // Makes one validator per date option; into refers to a field of r, which outlives the parser.
    const auto day = [&parser](const char* name, std::string& into) {
        return [&parser, name, &into](const std::string& v) {
            if (!is_day(v)) return parser.refuse(std::string(name) + " takes a day as YYYY-MM-DD, not '" + v + "'");
            into = v;
            return true;
        };
    };
    parser.positional(stores)
        .value("--definition", r.definition)
        .value("--data", [&r](const std::string& v) { return (r.data = parse_data_option(v, "report")) != 0; })
        .value("--from", day("--from", r.from))
        .value("--to", day("--to", r.to))
        .value("--counted", r.counted)
        .value("--expected", r.expected)
        .value("-o", r.out)
        .value("--workbook", r.workbook)
        .value("--schema", r.schema);
    if (!parser.parse(args)) return false;
    if (stores.size() > 1) return parser.refuse("one STORE only");
    if (stores.empty()) return parser.refuse("needs a STORE");
    r.store = stores[0];
    if (r.out.empty() && r.workbook.empty()) return parser.refuse("needs -o REPORT.html or --workbook FILE.xlsx");
    if (r.data && r.definition.empty()) return parser.refuse("--data needs --definition");
    // Both days have the fixed YYYY-MM-DD shape, so string order is date order: "2026-01-05" <
    // "2026-12-13".
    if (!r.from.empty() && !r.to.empty() && r.to < r.from) return parser.refuse("--to is before --from");
    return true;
}

int run_report(const Args& args) {
    ReportArgs r;
    if (!parse_args(args, r)) return kExitUsage;
    CParameters definition;
    SummaryOptions options;
    ReportFacts facts;
    if (!r.definition.empty()) {
        if (!load_definition(r.definition, definition)) return kExitRefused;
        // Points at the local definition, which lives until run_report returns and so outlives
        // summarize_collection.
        options.definition = &definition;
        facts.application = std::filesystem::path(r.definition).filename().string();
        facts.version = utf16_to_utf8(definition.startup.applicationVersionText());
        // --data is 1-based and collection_table_name takes a 0-based index, so --data 2 names the
        // table of the second data file.
        if (r.data) options.table = collection_table_name(definition, r.data - 1);
    }
    options.from = r.from;
    options.to = r.to;
    options.counted = r.counted;
    options.expected = r.expected;

    std::string error;
    auto store = open_collection_reader({r.store, r.schema}, error);
    if (!store) {
        std::fprintf(stderr, "report: %s\n", error.c_str());
        return kExitRefused;
    }
    // The workbook lists every key; the page the first of them.
    const std::size_t pageKeys = options.topKeys;
    // std::size_t(-1) is the largest size, so the summary keeps every key while the workbook is
    // being made.
    if (!r.workbook.empty()) options.topKeys = static_cast<std::size_t>(-1);
    CollectionSummary summary;
    if (!summarize_collection(*store, options, summary, error)) {
        std::fprintf(stderr, "report: %s: %s\n", shown_store(r.store).c_str(), error.c_str());
        return kExitRefused;
    }
    // The workbook is written before the lists are cut down, so it gets every key.
    if (!r.workbook.empty() && !write_summary_workbook(summary, r.workbook, error)) {
        std::fprintf(stderr, "report: %s: %s\n", r.workbook.c_str(), error.c_str());
        return kExitRefused;
    }
    // With only --workbook given, the store is summarised but no page is made.
    if (r.out.empty()) return kExitOk;
    // Cuts both key lists back to the default count saved in pageKeys, so the page shows the same
    // top keys it would have shown without --workbook.
    for (KeySummary& k : summary.keys)
        for (std::vector<KeyRow>* list : {&k.mostRecords, &k.largestTotals})
            if (list->size() > pageKeys) list->resize(pageKeys);
    facts.store = store->description();
    facts.period = report_period(r.from, r.to);
    facts.madeAt = web::page_time_now(); // the local time, as a page says when it was made
    // write_text gives only success or failure here, so no further message is printed on this
    // path.
    if (!write_text(r.out, html_report(summary, facts))) return kExitRefused;
    return kExitOk;
}

const Registration reg({"report", kUsage, "write what a collection store holds as a self-contained HTML report",
                        87, 1, 1 << 10, run_report});

} // namespace

} // namespace formwick::cli
