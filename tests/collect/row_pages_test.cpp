// A window's pages of stored rows: the SQLite store filters and sorts in
// SQL; a reader that only scans gets the same rows from the interface's
// own bodies. Both are checked against the rows expected, case by case.
#include "collect/sqlite_reader.h"

#include "tests/support/count_store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace formwick {
namespace {

// A reader that only scans: every page comes from the interface's bodies.
class ScanOnly final : public CollectionReader {
public:
    explicit ScanOnly(CollectionReader& inner) : inner_(inner) {}
    std::string description() const override { return inner_.description(); }
    bool data_tables(std::vector<StoredTable>& out) override { return inner_.data_tables(out); }
    bool deliveries(std::vector<DeliveryRow>& out) override { return inner_.deliveries(out); }
    bool scan_rows(const std::string& table, const std::vector<std::string>& columns, const StoredRowCallback& row) override {
        return inner_.scan_rows(table, columns, row) || fail(inner_.error());
    }
    bool lookups(std::vector<StoredLookup>& out) override { return inner_.lookups(out); }
    bool lookup_versions(const std::string& table, std::vector<LookupVersion>& out) override {
        return inner_.lookup_versions(table, out);
    }
    bool scan_lookup(const std::string& table, long long version,
                     const std::function<bool(const std::vector<std::string>&)>& row) override {
        return inner_.scan_lookup(table, version, row);
    }

private:
    CollectionReader& inner_;
};

class RowPages : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        std::string error;
        ASSERT_TRUE(testing::make_count_store(dir_ / "counts.sqlite", error)) << error;
        sqlite_ = open_sqlite_reader(dir_ / "counts.sqlite", error);
        ASSERT_TRUE(sqlite_) << error;
        std::vector<StoredTable> tables;
        ASSERT_TRUE(sqlite_->data_tables(tables));
        table_ = tables.at(0);
    }

    // "article quantity terminal" of each row, in the order given.
    std::vector<std::string> shown(CollectionReader& reader, const RowFilter& filter, const RowOrder& order) {
        std::vector<long long> ids;
        EXPECT_TRUE(reader.row_ids(table_.name, table_.columns, filter, order, ids)) << reader.error();
        std::vector<ShownRow> rows;
        EXPECT_TRUE(reader.rows_by_id(table_.name, table_.columns, ids, rows)) << reader.error();
        std::vector<std::string> out;
        for (const ShownRow& r : rows) out.push_back(r.values.at(0) + " " + r.values.at(1) + " " + r.terminal);
        return out;
    }

    testing::TempDir dir_{"row-pages"};
    std::unique_ptr<CollectionReader> sqlite_;
    StoredTable table_;
};

TEST_F(RowPages, FilteredAndSortedAlikeByTheStoreAndByScanning) {
    struct Case {
        const char* what;
        RowFilter filter;
        RowOrder order;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"all, as added", {}, {}, {"0004711 5 T1", "0000815 2 T1", "0004711 3 T1", "0009999 1 T1", "0004711 4 T2",
                                   "0000815 x T2", "0000042 9 T3", "0000042 7 T3", "0004711 1 T3"}},
        {"newest first", {}, {-1, true}, {"0004711 1 T3", "0000042 7 T3", "0000042 9 T3", "0000815 x T2", "0004711 4 T2",
                                           "0009999 1 T1", "0004711 3 T1", "0000815 2 T1", "0004711 5 T1"}},
        // Numbers by value (9 after 4, not before), the text that is no number last, ties as added.
        {"by quantity", {}, {1, false}, {"0009999 1 T1", "0004711 1 T3", "0000815 2 T1", "0004711 3 T1", "0004711 4 T2",
                                          "0004711 5 T1", "0000042 7 T3", "0000042 9 T3", "0000815 x T2"}},
        {"by article, descending", {"T1", "", ""}, {0, true}, {"0009999 1 T1", "0004711 5 T1", "0004711 3 T1", "0000815 2 T1"}},
        {"one terminal", {"T2", "", ""}, {}, {"0004711 4 T2", "0000815 x T2"}},
        // The row without a date counts on the day it was received.
        {"one day", {"", "2026-12-02", ""}, {}, {"0004711 3 T1", "0009999 1 T1", "0004711 4 T2", "0000815 x T2", "0000042 9 T3"}},
        {"a text, any case", {"", "", "X"}, {}, {"0000815 x T2"}},
        {"a text inside a value", {"", "", "081"}, {}, {"0000815 2 T1", "0000815 x T2"}},
        {"a LIKE sign is plain text", {"", "", "%"}, {}, {}},
        {"all three", {"T1", "2026-12-01", "4711"}, {}, {"0004711 5 T1"}},
        {"nothing", {"T9", "", ""}, {}, {}},
    };
    ScanOnly scanning(*sqlite_);
    for (const Case& c : cases) {
        EXPECT_EQ(shown(*sqlite_, c.filter, c.order), c.rows) << c.what << " (SQLite)";
        EXPECT_EQ(shown(scanning, c.filter, c.order), c.rows) << c.what << " (scanned)";
    }
}

TEST_F(RowPages, DaysAreTheRecordsDatesOrTheirDayOfReceipt) {
    ScanOnly scanning(*sqlite_);
    const std::vector<std::string> expected = {"2026-12-01", "2026-12-02", "2026-12-03"};
    for (CollectionReader* reader : {static_cast<CollectionReader*>(sqlite_.get()), static_cast<CollectionReader*>(&scanning)}) {
        std::vector<std::string> days;
        ASSERT_TRUE(reader->row_days(table_.name, table_.columns, days)) << reader->error();
        EXPECT_EQ(days, expected);
    }
    // Without the date column every row counts on its day of receipt.
    std::vector<TableColumn> undated(table_.columns.begin(), table_.columns.begin() + 2);
    std::vector<std::string> days;
    ASSERT_TRUE(sqlite_->row_days(table_.name, undated, days));
    EXPECT_EQ(days, expected);
    std::vector<long long> ids;
    ASSERT_TRUE(sqlite_->row_ids(table_.name, undated, {"", "2026-12-03", ""}, {}, ids));
    EXPECT_EQ(ids.size(), 2u);
}

TEST_F(RowPages, AColumnOrTableThatIsNotThereIsAnError) {
    std::vector<long long> ids;
    EXPECT_FALSE(sqlite_->row_ids("Missing", table_.columns, {}, {}, ids));
    EXPECT_NE(sqlite_->error().find("no table"), std::string::npos) << sqlite_->error();
    std::vector<ShownRow> rows;
    // An id that names no row (gone since) gives a row of empty values.
    ScanOnly scanning(*sqlite_);
    for (CollectionReader* reader : {static_cast<CollectionReader*>(sqlite_.get()), static_cast<CollectionReader*>(&scanning)}) {
        ASSERT_TRUE(reader->rows_by_id(table_.name, table_.columns, {2, 99}, rows)) << reader->error();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].values.at(0), "0000815");
        EXPECT_EQ(rows[1].values, std::vector<std::string>(3));
    }
    EXPECT_FALSE(sqlite_->rows_by_id(table_.name, {{"Var 9", "Nine", ColumnKind::text}}, {1}, rows));
    EXPECT_NE(sqlite_->error().find("no column"), std::string::npos) << sqlite_->error();
}

} // namespace
} // namespace formwick
