// The SQLite store runs the stores' contract.
#include "collect/sqlite_store.h"
#include "tests/collect/store_contract.h"

#include <sqlite3.h>

namespace formwick::testing {

namespace {

// The first column of what `sql` gives, one string a row.
std::vector<std::string> sqlite_values(const std::filesystem::path& dir, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir / "store.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* o, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(o)->push_back(values[0] ? values[0] : "NULL");
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close(db);
    return out;
}

std::vector<std::string> sqlite_rows(const std::filesystem::path& dir, const std::string& table) {
    return sqlite_values(dir, "SELECT r.terminal || '|' || b.kind || '|' || r.line || '|' || r.\"Var 1\" FROM \"" + table +
                                  "\" r JOIN batches b ON b.id = r.batch ORDER BY r.batch, r.line");
}

std::vector<std::string> sqlite_labels(const std::filesystem::path& dir, const std::string& table) {
    return sqlite_values(dir, "SELECT name || '|' || label || '|' || kind FROM labels WHERE data_table = '" + table +
                                  "' ORDER BY position");
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Sqlite, StoreContract,
                         ::testing::Values(StoreUnderTest{
                             "sqlite",
                             [](const std::filesystem::path& dir, std::string& error) {
                                 std::filesystem::create_directories(dir);
                                 return open_sqlite_store(dir / "store.sqlite", error);
                             },
                             sqlite_rows, sqlite_labels}),
                         [](const ::testing::TestParamInfo<StoreUnderTest>& info) { return info.param.name; });

} // namespace formwick::testing
