// The SQLite store under faults: a damaged file found before anything is
// written, collectors killed at any moment, and collectors at once.
#include "collect/collector.h"
#include "collect/sqlite_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace formwick;
using formwick::testing::read_file;
using formwick::testing::TempDir;
using formwick::testing::write_file;

namespace {

// Builds a two-field delimited layout whose decoded columns are named "Var 1" and "Var 2", as the
// queries below show. Each field gets the same CDataRecord settings and differs only in its
// number, i + 1.
CParamData counts_layout() {
    CParamData data;
    data.fixedSize = 0;
    data.useDelimiter = 1;
    data.fieldCount = 2;
    for (int i = 0; i < 2; ++i) data.fields[static_cast<std::size_t>(i)] = CDataRecord{i + 1, 0, 1, 10, 4};
    return data;
}

// Writes one line "ARTi,i*10\r\n" for each i from `from` to `to`, inclusive. For example,
// records(1, 2) is "ART1,10\r\nART2,20\r\n", which is 18 bytes. Because a longer range starts with
// the same bytes as a shorter one, records(1, 20001) grows records(1, 20000) by a tail of one
// record.
std::string records(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "ART" + std::to_string(i) + "," + std::to_string(i * 10) + "\r\n";
    return text;
}

// Returns the first column of each result row, joined by "|", with SQL NULL written as "NULL".
// Return codes are not checked, so a failed open or statement yields an empty string and the
// comparison that uses it fails.
std::string query(const std::filesystem::path& store, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db); // read-write: a killed collector's journal is rolled back
    std::string out;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* o, int, char** values, char**) {
            auto& s = *static_cast<std::string*>(o);
            s += (s.empty() ? "" : "|") + std::string(values[0] ? values[0] : "NULL");
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

// Opens the store anew on each call, so every call acts like a separate collector run. A store
// that cannot be opened gives a failed result with zero counts and the message from
// open_sqlite_store. Misfit lines go to a local sink and are dropped.
CollectResult collect(const std::filesystem::path& store, const std::filesystem::path& file,
                      const std::string& terminal, std::vector<std::string>* waited = nullptr,
                      SqliteStoreOptions options = {}) {
    std::string error;
    // Replaces any waiting callback in options. The lambda keeps the pointer, so the caller's
    // vector must outlive the call.
    if (waited) options.waiting = [waited](const std::string& line) { waited->push_back(line); };
    auto opened = open_sqlite_store(store, error, options);
    if (!opened) return CollectResult{CollectResult::Outcome::failed, 0, 0, 0, BatchKind::added, error};
    const RecordDecoder decoder(counts_layout());
    Delivery delivery;
    delivery.path = file;
    delivery.terminal = terminal;
    delivery.terminalKnown = TerminalKnown::named;
    CollectingSink misfits;
    return collect_delivery(*opened, decoder, DataTable{"Data1", record_table_columns(decoder), ""},
                            DeliveryMode::keepsAll, delivery, misfits);
}

} // namespace

TEST(StoreFaults, ADamagedStoreIsRefusedBeforeAnythingIsWritten) {
    TempDir dir{"formwick-faults"};
    const auto store = dir / "store.sqlite";
    // 20000 records make the store large enough for its middle to lie inside the table's pages.
    write_file(dir / "a.txt", records(1, 20000));
    ASSERT_EQ(collect(store, dir / "a.txt", "t1").records, 20000);
    // Garbage over the middle of the file, where the table's pages are.
    {
        std::fstream f(store, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(store) / 2));
        const std::string garbage(3000, '\xA5');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    const std::string before = read_file(store);
    // One record more than a.txt, so an undamaged store would take this file as a tail of one
    // record.
    write_file(dir / "b.txt", records(1, 20001));
    const CollectResult r = collect(store, dir / "b.txt", "t1");
    EXPECT_EQ(r.outcome, CollectResult::Outcome::failed);
    EXPECT_NE(r.message.find("damaged"), std::string::npos) << r.message;
    // Byte-for-byte equality shows the refusal came before any write to the store file.
    EXPECT_EQ(read_file(store), before);
}

// While another collector adds, the next one says it waits after a second
// and goes on when the other is done; with less patience than the other
// needs it gives up with "locked".
TEST(StoreFaults, ACollectorWaitsForAnotherAndSaysSo) {
    TempDir dir{"formwick-faults"};
    const auto store = dir / "store.sqlite";
    write_file(dir / "a.txt", records(1, 2));
    ASSERT_EQ(collect(store, dir / "a.txt", "t1").records, 2);
    sqlite3* other = nullptr;
    // A second connection takes the write lock with BEGIN IMMEDIATE. The collector cannot start
    // its transaction until this connection commits or rolls back.
    sqlite3_open(store.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Let go once the waiting one has said that it waits.
    std::atomic<bool> told{false};
    std::thread release([other, &told] {
        // Polls every 10 ms, up to 6000 times (about a minute), then commits either way. The test
        // cannot hang even if the waiting line never comes.
        for (int i = 0; i < 6000 && !told; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    write_file(dir / "b.txt", records(1, 3));
    std::vector<std::string> waited;
    SqliteStoreOptions options;
    options.waiting = [&](const std::string& line) {
        waited.push_back(line);
        told = true;
    };
    // Passes no waited pointer, so the callback set in options above stays in place.
    const CollectResult r = collect(store, dir / "b.txt", "t1", nullptr, options);
    release.join();
    // b.txt is a.txt plus ART3, so one record is added once the lock is released.
    EXPECT_EQ(r.records, 1) << r.message;
    ASSERT_EQ(waited.size(), 1u);
    EXPECT_NE(waited[0].find("in use by another collector; waiting"), std::string::npos) << waited[0];

    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    write_file(dir / "c.txt", records(1, 4));
    // The braces fill the patience (300 ms) and an empty waiting callback. The lock is still held,
    // so the collector gives up.
    const CollectResult locked = collect(store, dir / "c.txt", "t1", nullptr, {std::chrono::milliseconds(300), {}});
    EXPECT_EQ(locked.outcome, CollectResult::Outcome::failed);
    EXPECT_NE(locked.message.find("locked"), std::string::npos) << locked.message;
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// Collectors killed at several moments of adding a tail: the store stays
// whole, holds the tail all or not at all, and the next run adds the rest
// exactly once.
TEST(StoreFaults, KilledAtAnyMomentTheNextRunAddsTheRestOnce) {
    TempDir dir{"formwick-faults"};
    const auto store = dir / "store.sqlite";
    write_file(dir / "a.txt", records(1, 1000));
    ASSERT_EQ(collect(store, dir / "a.txt", "t1").records, 1000);
    // A tail this long takes a while to add, so the kill delays below land at different stages of
    // the run. A delay of 0 may kill the child before it opens the store.
    const int n = 150000;
    write_file(dir / "b.txt", records(1, n));
    for (const int ms : {0, 5, 20, 60, 150, 400}) {
        SCOPED_TRACE(ms);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            collect(store, dir / "b.txt", "t1");
            // _exit does not unwind the stack, so no destructor (such as the TempDir's) and no
            // test-framework exit handling runs in the child.
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // SIGKILL cannot be caught, so the child gets no chance to finish or roll back its
        // transaction.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(query(store, "PRAGMA integrity_check"), "ok");
        const std::string count = query(store, "SELECT count(*) FROM Data1");
        // All or nothing: either only the 1000 base records remain, or the whole tail was
        // committed and b.txt's n records are all present.
        EXPECT_TRUE(count == "1000" || count == std::to_string(n)) << count;
        // Counts batches whose records column differs from the number of rows naming them. Zero
        // means no batch row was kept without its data, and no data without its batch row.
        EXPECT_EQ(query(store, "SELECT count(*) FROM batches b WHERE records <> (SELECT count(*) FROM Data1 r WHERE r.batch = b.id)"),
                  "0");
    }
    // Adds the tail if no killed run committed it, and reports alreadyCollected if one did.
    const CollectResult last = collect(store, dir / "b.txt", "t1");
    EXPECT_TRUE(last.outcome == CollectResult::Outcome::added || last.outcome == CollectResult::Outcome::alreadyCollected)
        << last.message;
    EXPECT_EQ(query(store, "SELECT count(*) FROM Data1"), std::to_string(n));
    // n distinct "Var 1" values among n rows shows no record was stored twice.
    EXPECT_EQ(query(store, "SELECT count(DISTINCT \"Var 1\") FROM Data1"), std::to_string(n));
}

// Two collectors at once, with the same deliveries in another order and
// with deliveries of their own: every record once.
TEST(StoreFaults, TwoCollectorsAtOnceDoubleAndLoseNothing) {
    TempDir dir{"formwick-faults"};
    const auto store = dir / "store.sqlite";
    write_file(dir / "a.txt", records(1, 20000));
    write_file(dir / "b.txt", records(1, 40000));
    write_file(dir / "c.txt", records(1, 30000));
    write_file(dir / "d.txt", records(1, 25000));
    struct Job {
        const char* file;
        const char* terminal;
    };
    // a.txt is a prefix of b.txt, so for T1 the two children collect overlapping deliveries in
    // opposite orders. T2 and T3 each get a delivery of their own.
    const std::vector<std::vector<Job>> jobs = {{{"a.txt", "T1"}, {"b.txt", "T1"}, {"c.txt", "T2"}},
                                                {{"b.txt", "T1"}, {"a.txt", "T1"}, {"d.txt", "T3"}}};
    std::vector<pid_t> children;
    for (const auto& list : jobs) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            for (const Job& j : list) {
                const CollectResult r = collect(store, dir / j.file, j.terminal);
                ok = ok && r.outcome != CollectResult::Outcome::failed;
            }
            // The exit code carries whether any of the child's collections failed. A lock timeout
            // would count as a failure.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Expected rows: 40000 distinct T1 records (the union of a.txt and b.txt), plus 30000 for T2
    // and 25000 for T3. Any duplicate would make count(*) exceed the distinct count.
    EXPECT_EQ(query(store, "SELECT terminal || ':' || count(*) || ':' || count(DISTINCT \"Var 1\") FROM Data1 GROUP BY terminal ORDER BY terminal"),
              "T1:40000:40000|T2:30000:30000|T3:25000:25000");
}
