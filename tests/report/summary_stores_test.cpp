// The report reads a store through the reading interface only, so a store
// on a PostgreSQL server gives the same figures as the SQLite file: the
// same fixture (three terminals over three days, one keeping snapshots, a
// value the typed column cannot hold, and a lookup file in two versions)
// is made in both through the same interfaces, and read back.
#include "collect/store_opener.h"
#include "report/collection_summary.h"
#include "report/html_report.h"
#include "tests/support/postgres_test_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace formwick {
namespace {

using formwick::testing::PostgresTestServer;

// One delivery of the fixture: the terminal that sent it, the kind of its batch, its receipt time
// in UTC, and its rows as text in the table's column order.
struct Delivery {
    const char* terminal;
    BatchKind kind;
    const char* receivedAt;
    std::vector<std::vector<std::string>> rows; // article, quantity, date
};

// T3's two snapshots mean only its later one counts towards current figures, and the 2.5 quantity
// makes a fraction come back through both stores.
const std::vector<Delivery> kDeliveries = {
    {"T1", BatchKind::added, "2026-12-01T16:00:00Z", {{"0004711", "5", "2026-12-01"}, {"0000815", "2.5", "2026-12-01"}}},
    {"T1", BatchKind::tail, "2026-12-02T16:00:00Z", {{"0004711", "3", "2026-12-02"}, {"0009999", "1", "2026-12-02"}}},
    // An empty quantity, and one the numeric column cannot hold (kept as text).
    {"T2", BatchKind::added, "2026-12-02T17:00:00Z", {{"0004711", "4", "2026-12-02"}, {"0000815", "", "2026-12-02"}, {"0000042", "7x", "2026-12-02"}}},
    {"T3", BatchKind::snapshot, "2026-12-02T18:00:00Z", {{"0000042", "9", "2026-12-02"}}},
    {"T3", BatchKind::snapshot, "2026-12-03T18:00:00Z", {{"0000042", "7", "2026-12-03"}, {"0004711", "1", "2026-12-03"}}},
};

// The counts table as name, report label and kind per column; the article column is text so
// leading zeros stay.
const DataTable kCounts{"Counts",
                        {{"Var 1", "Article", ColumnKind::text},
                         {"Var 2", "Quantity", ColumnKind::number},
                         {"date", "date", ColumnKind::date}},
                        ""};

// The lookup's key is its first column, index 0, which matches the article column of the counts.
const StoredLookup kArticles{"lookup_Articles",
                             {{"Look 1-1", "Article", ColumnKind::text},
                              {"Look 1-2", "Description", ColumnKind::text},
                              {"Look 1-3", "Ordered", ColumnKind::text}},
                             0};

// Makes the fixture in the store at `address`; the reason of a failure.
std::string make_fixture(const StoreAddress& address) {
    // Each step returns the failing store's own error text, so the first failing call is the one
    // reported; an empty string means the fixture is complete.
    std::string error;
    {
        // The collection store lives only inside this block, so it is closed before the lookup
        // store opens the same address.
        auto store = open_collection_store(address, error);
        if (!store) return error;
        int n = 0;
        for (const Delivery& d : kDeliveries) {
            std::vector<StoredDelivery> earlier;
            // Each delivery is bracketed by begin_delivery and finish_delivery, with one batch and
            // its rows added in between.
            if (!store->begin_delivery(kCounts, "", DeliveryScope::table, earlier)) return store->error();
            NewBatch b;
            b.terminal = d.terminal;
            b.terminalKnown = TerminalKnown::named;
            b.kind = d.kind;
            b.file = "Counts.txt";
            // Size and digest differ for every batch: n runs from 1 to 5, so sizes run from 10 to
            // 50 and each digest is 63 zeros followed by that digit, 64 characters in all.
            b.size = 10 * ++n;
            b.sha256 = std::string(63, '0') + std::to_string(n);
            b.receivedAt = d.receivedAt;
            // Rows are numbered from 1 within each delivery, and the last number is handed to
            // finish_delivery as the row count.
            long long id = 0, line = 0;
            if (!store->add_batch(b, id)) return store->error();
            for (const auto& r : d.rows)
                if (!store->add_row(r, ++line)) return store->error();
            if (!store->finish_delivery(line)) return store->error();
        }
    }
    auto lookups = open_lookup_store(address, error);
    if (!lookups) return error;
    long long version = 0;
    bool added = false;
    // First version of the article file, digest a, with Hammer ordered 100.
    if (!lookups->add_lookup(kArticles, {{"0004711", "Hammer", "100"}}, "Articles.txt", "a", "2026-11-30T08:00:00Z",
                             version, added))
        return lookups->error();
    // Second version, digest b, replacing the orders; it must be stored as new.
    if (!lookups->add_lookup(kArticles,
                             {{"0004711", "Hammer", "12"}, {"0000815", "Nails <100>; \"long\"", "4"},
                              {"0000042", "Glue", "7"}, {"0000777", "Saw", "2"}},
                             "Articles.txt", "b", "2026-12-01T08:00:00Z", version, added))
        return lookups->error();
    if (!added) return "the second version was not added";
    // Digest b again with other rows must not make a third version, so version stays 2.
    if (!lookups->add_lookup(kArticles, {{"0004711", "Hammer", "12"}}, "Articles.txt", "b", "2026-12-05T08:00:00Z",
                             version, added))
        return lookups->error();
    if (added || version != 2) return "the same file again was stored as a new version";
    return "";
}

// Everything a reader gives, as text to compare.
std::string read_all(CollectionReader& reader) {
    // Serialises, in the reader's own order, every table with its columns and rows, each row's
    // terminal and receipt time, then the deliveries, then each lookup with every version and its
    // rows, so two stores can be compared by a single string equality.
    std::string out;
    std::vector<StoredTable> tables;
    EXPECT_TRUE(reader.data_tables(tables)) << reader.error();
    for (const StoredTable& t : tables) {
        out += "table " + t.name + ":";
        std::vector<std::string> names;
        for (const TableColumn& c : t.columns) {
            out += " " + c.name + "=" + c.label + "/" + column_kind_text(c.kind);
            names.push_back(c.name);
        }
        out += "\n";
        // The callback returns true to keep scanning; values are separated by bars so an empty
        // value still shows as an empty slot.
        EXPECT_TRUE(reader.scan_rows(t.name, names, [&](const std::vector<std::string>& v, const RowOrigin& o) {
            out += std::string(o.terminal) + " " + std::string(o.receivedAt) + " |";
            for (const std::string& value : v) out += value + "|";
            out += "\n";
            return true;
        })) << reader.error();
    }
    std::vector<DeliveryRow> deliveries;
    EXPECT_TRUE(reader.deliveries(deliveries)) << reader.error();
    for (const DeliveryRow& d : deliveries)
        out += "delivery " + std::to_string(d.batch) + " " + d.table + " " + d.terminal + " " + d.kind + " " + d.file + " " +
               d.receivedAt + " " + std::to_string(d.records) + "\n";
    std::vector<StoredLookup> lookups;
    EXPECT_TRUE(reader.lookups(lookups)) << reader.error();
    for (const StoredLookup& l : lookups) {
        out += "lookup " + l.table + " key " + std::to_string(l.keyColumn) + "\n";
        std::vector<LookupVersion> versions;
        EXPECT_TRUE(reader.lookup_versions(l.table, versions)) << reader.error();
        for (const LookupVersion& v : versions) {
            out += "version " + std::to_string(v.id) + " " + v.file + " " + v.sha256 + " " + v.storedAt + " " +
                   std::to_string(v.records) + "\n";
            EXPECT_TRUE(reader.scan_lookup(l.table, v.id, [&](const std::vector<std::string>& row) {
                for (const std::string& value : row) out += value + "|";
                out += "\n";
                return true;
            })) << reader.error();
        }
    }
    return out;
}

class SummaryOverStores : public ::testing::Test {
protected:
    // Without a reachable PostgreSQL server the test is skipped, not failed.
    void SetUp() override {
        std::string why;
        server_ = PostgresTestServer::find(why);
        if (!server_) GTEST_SKIP() << why;
        sqlite_ = {(dir_ / "counts.db").string(), ""};
        // A unique schema name keeps this run's tables apart from others on the same server; the
        // first test looks for it in the reader's description.
        postgres_ = {server_->socket_uri(server_->superuser()), PostgresTestServer::unique_name("report")};
        // The same fixture is written into the SQLite file and into the server, and any error
        // names the address that failed.
        for (const StoreAddress* a : {&sqlite_, &postgres_}) {
            const std::string error = make_fixture(*a);
            ASSERT_EQ(error, "") << a->into;
        }
    }

    std::unique_ptr<CollectionReader> reader(const StoreAddress& address) {
        std::string error;
        // Returns null on failure after recording a non-fatal failure, so callers check the
        // pointer before use.
        auto r = open_collection_reader(address, error);
        EXPECT_TRUE(r) << error;
        return r;
    }

    PostgresTestServer* server_ = nullptr;
    testing::TempDir dir_{"summary-stores"};
    StoreAddress sqlite_, postgres_;
};

TEST_F(SummaryOverStores, TheServerReadsBackWhatTheFileDoes) {
    auto file = reader(sqlite_);
    auto server = reader(postgres_);
    ASSERT_TRUE(file && server);
    const std::string fromFile = read_all(*file);
    // Both stores must read back identically, character for character.
    EXPECT_EQ(read_all(*server), fromFile);
    // The value the numeric column could not hold comes back as stored.
    EXPECT_NE(fromFile.find("|0000042|7x|2026-12-02|"), std::string::npos) << fromFile;
    // The description with angle brackets, a semicolon and quotes comes back from the stores
    // unchanged.
    EXPECT_NE(fromFile.find("Nails <100>; \"long\""), std::string::npos) << fromFile;
    EXPECT_NE(server->description().find("schema " + postgres_.schema), std::string::npos) << server->description();
}

// The same report, figure for figure, in every period and choice of fields.
TEST_F(SummaryOverStores, TheReportGivesTheSameFigures) {
    struct Case {
        const char* name;
        SummaryOptions options;
    };
    // Case 0 keeps the default options, so the summary chooses the counted and expected fields
    // itself.
    std::vector<Case> cases(3);
    cases[0].name = "everything, fields chosen";
    cases[1].name = "one day";
    // Restricting both ends to one day checks the period filter on both stores.
    cases[1].options.from = cases[1].options.to = "2026-12-02";
    cases[2].name = "fields named, top 1";
    cases[2].options.counted = "Quantity";
    cases[2].options.expected = "Look 1-3";
    cases[2].options.topKeys = 1;
    ReportFacts facts;
    facts.store = "the store";
    facts.madeAt = "2026-12-13 14:05";
    for (const Case& c : cases) {
        CollectionSummary fromFile, fromServer;
        std::string error;
        // The reader is a temporary that lives until the end of this statement, long enough for
        // the summary to be built.
        ASSERT_TRUE(summarize_collection(*reader(sqlite_), c.options, fromFile, error)) << c.name << ": " << error;
        ASSERT_TRUE(summarize_collection(*reader(postgres_), c.options, fromServer, error)) << c.name << ": " << error;
        // Every case must produce a counted-against-expected section, so the HTML comparison
        // covers it.
        ASSERT_TRUE(fromFile.counted) << c.name;
        EXPECT_GT(fromFile.records, 0) << c.name;
        // Fixed facts keep the store name and time equal, so any difference in the HTML comes from
        // the figures.
        EXPECT_EQ(html_report(fromServer, facts), html_report(fromFile, facts)) << c.name;
    }
}

} // namespace
} // namespace formwick
