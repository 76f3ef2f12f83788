/*
 * Builds a small SQLite store through the store and lookup interfaces and checks each figure of
 * the collection summary against the same figure computed directly in SQL on the file. SetUp adds
 * five deliveries, closes the store, then offers three versions of an articles lookup, of which
 * only two are new. Each test opens a reader, summarizes with chosen options and compares the
 * results. A final test checks that UTC receipt times are shown in a local zone set through the
 * environment.
 */
#include "collect/sqlite_reader.h"
#include "collect/sqlite_store.h"
#include "collect/record_day.h"
#include "report/collection_summary.h"

#include "tests/support/count_store.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace formwick {
namespace {

// A store made through the store interface: three terminals counting over three
// days, T3 keeping its data as snapshots (only its latest counts), and a
// lookup file of articles with their ordered quantities, stored in two
// versions of which the later one applies.
class SummaryStore : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_ / "counts.db";
        std::string error;
        store_ = open_sqlite_store(path_, error);
        ASSERT_TRUE(store_) << error;
        // terminal, kind, received, rows of (article, quantity, date)
        batch("T1", BatchKind::added, "2026-12-01T16:00:00Z", {{"0004711", "5", "2026-12-01"}, {"0000815", "2", "2026-12-01"}});
        batch("T1", BatchKind::tail, "2026-12-02T16:00:00Z", {{"0004711", "3", "2026-12-02"}, {"0009999", "1", "2026-12-02"}});
        batch("T2", BatchKind::added, "2026-12-02T17:00:00Z", {{"0004711", "4", "2026-12-02"}, {"0000815", "", "2026-12-02"}});
        batch("T3", BatchKind::snapshot, "2026-12-02T18:00:00Z", {{"0000042", "9", "2026-12-02"}});
        batch("T3", BatchKind::snapshot, "2026-12-03T18:00:00Z", {{"0000042", "7", "2026-12-03"}, {"0004711", "1", "2026-12-03"}});
        // The store is closed before the lookup store is opened on the same file.
        store_.reset();

        auto lookups = open_sqlite_lookup_store(path_, error);
        ASSERT_TRUE(lookups) << error;
        const StoredLookup articles = testing::articles_lookup();
        long long version = 0;
        bool added = false;
        ASSERT_TRUE(lookups->add_lookup(articles, {{"0004711", "Hammer", "100"}}, "Articles.txt", "a", "2026-11-30T08:00:00Z",
                                        version, added)) << lookups->error();
        // Digest b differs from a, so this call must store a second version.
        ASSERT_TRUE(lookups->add_lookup(articles,
                                        {{"0004711", "Hammer", "12"}, {"0000815", "Nails <100>", "4"},
                                         {"0000042", "Glue", "7"}, {"0000777", "Saw", "2"}},
                                        "Articles.txt", "b", "2026-12-01T08:00:00Z", version, added))
            << lookups->error();
        ASSERT_TRUE(added);
        ASSERT_TRUE(lookups->add_lookup(articles, {{"0004711", "Hammer", "12"}}, "Articles.txt", "b", "2026-12-05T08:00:00Z",
                                        version, added));
        EXPECT_FALSE(added); // the same file again is no new version
    }
    // One delivery added through the store interface, as collect adds it.
    void batch(const std::string& terminal, BatchKind kind, const std::string& received,
               const std::vector<std::vector<std::string>>& rows) {
        std::string error;
        // Batch numbers run from 1 to 5 in the order batch is called, so T3's snapshots are
        // batches 4 and 5.
        ASSERT_TRUE(testing::add_count_delivery(*store_, terminal, kind, received, rows, ++batches_, error)) << error;
    }

    // A figure of the store by SQL, as a number.
    double sql_number(const std::string& sql) {
        // Opens the file read-only, runs the query and returns the first column of its first row,
        // or NaN when no row comes back, so a query that matches nothing fails any equality.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        double v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : NAN;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return v;
    }

    CollectionSummary summarize(SummaryOptions options = {}) {
        std::string error;
        auto reader = open_sqlite_reader(path_, error);
        EXPECT_TRUE(reader) << error;
        CollectionSummary s;
        EXPECT_TRUE(summarize_collection(*reader, options, s, error)) << error;
        return s;
    }

    testing::TempDir dir_{"summary"};
    std::filesystem::path path_;
    std::unique_ptr<CollectionStore> store_;
    int batches_ = 0;
};

// The rows a count sums: every row, but of a snapshot terminal only its latest.
const char* kCurrent = "(SELECT * FROM Counts WHERE batch NOT IN (SELECT id FROM batches b WHERE kind = 'snapshot' AND "
                       "id < (SELECT max(id) FROM batches c WHERE c.kind = 'snapshot' AND c.terminal = b.terminal)))";

TEST_F(SummaryStore, RecordsPerDayAndTerminalAreTheStoresRows) {
    const CollectionSummary s = summarize();
    EXPECT_EQ(s.table, "Counts");
    EXPECT_EQ(s.days, (std::vector<std::string>{"2026-12-01", "2026-12-02", "2026-12-03"}));
    EXPECT_EQ(s.terminals, (std::vector<std::string>{"T1", "T2", "T3"}));
    // Each terminal and day cell must equal the SQL count for that pair; for example, T3 on the
    // third day has 2.
    for (std::size_t t = 0; t < s.terminals.size(); ++t)
        for (std::size_t d = 0; d < s.days.size(); ++d)
            EXPECT_EQ(static_cast<double>(s.recordsPerDay[t][d]),
                      sql_number("SELECT count(*) FROM Counts WHERE terminal = '" + s.terminals[t] + "' AND date = '" +
                                 s.days[d] + "'"))
                << s.terminals[t] << " " << s.days[d];
    // records counts every stored row, superseded snapshots included: 4 from T1, 2 from T2 and 3
    // from T3 make 9.
    EXPECT_EQ(s.records, sql_number("SELECT count(*) FROM Counts"));
    // currentRecords drops T3's earlier snapshot batch, leaving 8.
    EXPECT_EQ(s.currentRecords, sql_number(std::string("SELECT count(*) FROM ") + kCurrent));
    ASSERT_EQ(s.deliveries.size(), 5u);
    // Deliveries keep their insertion order, so index 3 is T3's first snapshot.
    EXPECT_EQ(s.deliveries[3].kind, "snapshot");
}

TEST_F(SummaryStore, TotalsPerDayAreTheSqlSums) {
    const CollectionSummary s = summarize();
    ASSERT_EQ(s.numbers.size(), 1u);
    EXPECT_EQ(s.numbers[0].column.label, "Quantity");
    for (const NumberDay& d : s.numbers[0].days) {
        // Per day, the figures cover only current rows and only non-NULL quantities.
        const std::string where = std::string(" FROM ") + kCurrent + " WHERE \"Var 2\" IS NOT NULL AND date = '" + d.day + "'";
        EXPECT_EQ(d.total, sql_number("SELECT sum(\"Var 2\")" + where)) << d.day;
        EXPECT_EQ(d.smallest, sql_number("SELECT min(\"Var 2\")" + where)) << d.day;
        EXPECT_EQ(d.largest, sql_number("SELECT max(\"Var 2\")" + where)) << d.day;
        EXPECT_EQ(static_cast<double>(d.values), sql_number("SELECT count(*)" + where)) << d.day;
    }
    // The overall total is over current rows, so T3's superseded 9 is left out.
    EXPECT_EQ(s.numbers[0].all.total, sql_number(std::string("SELECT sum(\"Var 2\") FROM ") + kCurrent));
}

TEST_F(SummaryStore, KeysRankByRecordsAndTotalsWithTheirDescriptions) {
    const CollectionSummary s = summarize();
    ASSERT_EQ(s.keys.size(), 1u);
    const KeySummary& k = s.keys[0];
    EXPECT_EQ(k.distinct, sql_number(std::string("SELECT count(DISTINCT \"Var 1\") FROM ") + kCurrent));
    ASSERT_FALSE(k.mostRecords.empty());
    // 0004711 leads with four current rows: two from T1, one from T2 and one in T3's latest
    // snapshot.
    EXPECT_EQ(k.mostRecords[0].key, "0004711");
    EXPECT_EQ(k.mostRecords[0].description, "Hammer");
    EXPECT_EQ(static_cast<double>(k.mostRecords[0].records),
              sql_number(std::string("SELECT count(*) FROM ") + kCurrent + " WHERE \"Var 1\" = '0004711'"));
    // The largest per-key total is 0004711's 5+3+4+1 = 13.
    EXPECT_EQ(k.largestTotals[0].totals[0],
              sql_number(std::string("SELECT max(t) FROM (SELECT sum(\"Var 2\") t FROM ") + kCurrent + " GROUP BY \"Var 1\")"));
    SummaryOptions top1;
    top1.topKeys = 1;
    // topKeys caps the ranked list at one entry.
    EXPECT_EQ(summarize(top1).keys[0].mostRecords.size(), 1u);
}

TEST_F(SummaryStore, CountedAgainstExpectedMatchesTheSqlJoin) {
    SummaryOptions options;
    options.counted = "quantity";   // a label, in any case
    options.expected = "Look 1-3"; // or a name
    const CollectionSummary s = summarize(options);
    ASSERT_TRUE(s.counted);
    const CountedSummary& c = *s.counted;
    // The third add made no version, so the second version's time is reported.
    EXPECT_EQ(c.lookupStoredAt, "2026-12-01T08:00:00Z"); // the version before the last delivery
    std::map<std::string, std::pair<std::optional<double>, std::optional<double>>> byKey;
    for (const CountedRow& r : c.rows) byKey[r.key] = {r.expected, r.counted};
    for (const char* key : {"0004711", "0000815", "0000042"}) {
        const std::string k = key;
        // The counted figure is the SQL total over current rows; 0000042 gives 7 because T3's
        // older snapshot with 9 is not current.
        EXPECT_EQ(byKey[k].second, sql_number(std::string("SELECT total(\"Var 2\") FROM ") + kCurrent + " WHERE \"Var 1\" = '" + k + "'"))
            << k;
        // Expected values come from version 2 of the lookup.
        EXPECT_EQ(byKey[k].first, sql_number("SELECT \"Look 1-3\" FROM lookup_Articles WHERE version = 2 AND \"Look 1-1\" = '" + k + "'"))
            << k;
    }
    EXPECT_FALSE(byKey["0000777"].second); // expected, never counted
    EXPECT_FALSE(byKey["0009999"].first);  // counted, never expected
    // One key is only in the lookup, 0000777, and one is only counted, 0009999.
    EXPECT_EQ(c.expectedNeverCounted, 1);
    EXPECT_EQ(c.countedNeverExpected, 1);
    // Largest differences first: 0004711 counted 13 of 12... and Glue counted 7 of 7 last.
    for (std::size_t i = 1; i < c.rows.size(); ++i)
        EXPECT_GE(std::abs(c.rows[i - 1].difference()), std::abs(c.rows[i].difference()));
    // 0000042 is last: 7 counted against 7 expected gives a difference of 0.
    EXPECT_EQ(c.rows.back().key, "0000042");
    EXPECT_EQ(c.rows.back().difference(), 0);
    // Chosen without being named: the lookup field of numbers only.
    const CollectionSummary chosen = summarize();
    ASSERT_TRUE(chosen.counted);
    // When not named, the expected field is the lookup column holding only numbers, shown as its
    // label with its name.
    EXPECT_EQ(chosen.counted->expectedLabel, "Ordered (Look 1-3)");
}

TEST_F(SummaryStore, APeriodLeavesOtherDaysOut) {
    SummaryOptions options;
    options.from = "2026-12-02";
    options.to = "2026-12-02";
    const CollectionSummary s = summarize(options);
    EXPECT_EQ(s.days, (std::vector<std::string>{"2026-12-02"}));
    // A period counts all stored rows of its days: 2 from T1, 2 from T2 and 1 from T3 make 5.
    EXPECT_EQ(s.records, sql_number("SELECT count(*) FROM Counts WHERE date = '2026-12-02'"));
}

TEST_F(SummaryStore, NamedFieldsThatAreNotThereAreRefused) {
    std::string error;
    auto reader = open_sqlite_reader(path_, error);
    CollectionSummary s;
    SummaryOptions options;
    options.counted = "Article"; // text, not a number
    EXPECT_FALSE(summarize_collection(*reader, options, s, error));
    // The refusal names the option together with the value given.
    EXPECT_NE(error.find("--counted Article"), std::string::npos) << error;
    // Options are reset so that only the expected field is wrong in the second check.
    options = {};
    options.expected = "Weight";
    EXPECT_FALSE(summarize_collection(*reader, options, s, error));
    EXPECT_NE(error.find("--expected Weight"), std::string::npos) << error;
    // A file that does not exist is refused with a message saying so.
    EXPECT_FALSE(open_sqlite_reader(dir_ / "missing.db", error));
    EXPECT_NE(error.find("no such store"), std::string::npos) << error;
}

// A receipt is kept in UTC and shown in the reader's local time: a delivery
// received late in the evening in UTC belongs to the next local day east of
// Greenwich. Text that is no time stays as it is.
TEST(LocalTimes, UtcTimesAreShownInTheLocalZone) {
    // The caller's TZ is saved, including whether it was set at all, so it can be restored or
    // removed at the end.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1); // no zone files needed
    // tzset makes the new zone take effect before the conversions below.
    tzset();
    struct Case {
        const char* utc;
        const char* day;
        const char* time;
    };
    // Winter is one hour ahead of UTC, so 23:05:09 becomes 00:05:09 of the next day; summer is two
    // hours ahead, so 10:00 becomes 12:00.
    for (const Case& c : {Case{"2026-12-13T23:05:09Z", "2026-12-14", "2026-12-14 00:05:09"},
                          Case{"2026-07-01T10:00:00Z", "2026-07-01", "2026-07-01 12:00:00"},
                          Case{"not a time", "not a time", "not a time"}}) {
        EXPECT_EQ(local_day(c.utc), c.day) << c.utc;
        EXPECT_EQ(local_time(c.utc), c.time) << c.utc;
    }
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace formwick
