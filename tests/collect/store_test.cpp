// Collecting data files into the SQLite store: each file once, only what is
// new, in one transaction, and a clear error for a store that cannot take it.
#include "collect/collector.h"
#include "collect/sqlite_store.h"
#include "collect/sqlite_support.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace formwick;
using formwick::testing::TempDir;
using formwick::testing::write_file;

namespace {

// Passing 3 builds a layout that does not match a two-column Data1 table.
CParamData counts_layout(int fields = 2) {
    CParamData data;
    data.fixedSize = 0;
    data.useDelimiter = 1;
    data.fieldCount = fields;
    for (int i = 0; i < fields; ++i) data.fields[static_cast<std::size_t>(i)] = CDataRecord{i + 1, 0, 1, 10, 4};
    return data;
}

// records(1, 2) is 18 bytes and records(1, 3) is 27. These are the sizes expected in the batches
// table below.
std::string records(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "ART" + std::to_string(i) + "," + std::to_string(i * 10) + "\r\n";
    return text;
}

// One query's first column of every row, joined by "|".
std::string query(const std::filesystem::path& store, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db);
    std::string out;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* o, int, char** values, char**) {
            auto& s = *static_cast<std::string*>(o);
            // A NULL first column is written as "NULL" so it still shows in the joined text.
            s += (s.empty() ? "" : "|") + std::string(values[0] ? values[0] : "NULL");
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

// Each test gets its own directory and store. The fixture's collect opens the store on every call,
// while misfits and waited accumulate across all calls of a test.
class Store : public ::testing::Test {
protected:
    CollectResult collect(const std::string& file, const std::string& terminal, const CParamData& data = counts_layout(),
                          DeliveryMode mode = DeliveryMode::keepsAll) {
        std::string error;
        // Set again on each call, so waiting lines from every call in a test end up in waited.
        options.waiting = [this](const std::string& line) { waited.push_back(line); };
        auto store = open_sqlite_store(storeFile, error, options);
        if (!store) return CollectResult{CollectResult::Outcome::failed, 0, 0, 0, BatchKind::added, error};
        const RecordDecoder decoder(data);
        Delivery delivery;
        delivery.path = dir / file;
        delivery.terminal = terminal;
        delivery.terminalKnown = TerminalKnown::named;
        DataTable table{"Data1", record_table_columns(decoder), ""};
        // Snapshot mode needs a key column. The snapshot test shows that the current view picks
        // the latest record per terminal and this key.
        if (mode == DeliveryMode::snapshot) table.keyColumn = "Var 1";
        return collect_delivery(*store, decoder, table, mode, delivery, misfits);
    }
    TempDir dir{"formwick-collect"};
    // Declared after dir because members are initialized in declaration order. Swapping them would
    // read dir before it is constructed.
    std::filesystem::path storeFile = dir / "store.sqlite";
    // 1500 ms of patience. The empty callback is replaced on each collect call.
    SqliteStoreOptions options{std::chrono::milliseconds(1500), {}};
    CollectingSink misfits;
    std::vector<std::string> waited;
};

} // namespace

// The batches table says what each delivery was and every row names its
// batch; the labels table and the labelled view name the columns.
TEST_F(Store, EveryRowNamesTheDeliveryThatAddedIt) {
    write_file(dir / "a.txt", records(1, 2));
    write_file(dir / "b.txt", records(1, 3)); // the terminal kept its data
    EXPECT_EQ(collect("a.txt", "T1").records, 2);
    const CollectResult again = collect("a.txt", "T1");
    EXPECT_EQ(again.outcome, CollectResult::Outcome::alreadyCollected);
    EXPECT_NE(again.message.find("already collected"), std::string::npos) << again.message;
    // b.txt holds a.txt's 18 bytes plus one line, so only ART3 is added, as a tail.
    EXPECT_EQ(collect("b.txt", "T1").records, 1);
    const auto store = dir / "store.sqlite";
    EXPECT_EQ(query(store, "SELECT \"Var 1\" || '@' || line || '@' || terminal || '@' || batch FROM Data1 ORDER BY rowid"),
              "ART1@1@T1@1|ART2@2@T1@1|ART3@3@T1@2");
    // a.txt: 18 bytes from byte 0, 2 records, 2 lines. b.txt: 27 bytes from byte 18, 1 record, 3
    // lines. The chain length is 8 bytes per line in both rows (16 for 2 lines, 24 for 3).
    EXPECT_EQ(query(store, "SELECT file || ':' || size || ':' || first_byte || ':' || records || ':' || kind || ':' || "
                           "terminal_known || ':' || lines || ':' || length(l.chain) FROM batches b JOIN batch_lines l "
                           "ON l.batch = b.id ORDER BY id"),
              "a.txt:18:0:2:new:named:2:16|b.txt:27:18:1:tail:named:3:24");
    // Both batches must have a 64-character hash, a UTC timestamp of that shape, a positive mtime
    // and an empty delivery id.
    EXPECT_EQ(query(store, "SELECT count(*) FROM batches WHERE length(sha256) = 64 AND received_at LIKE "
                           "'20__-__-__T__:__:__Z' AND mtime > 0 AND delivery_id = ''"),
              "2");
    EXPECT_EQ(query(store, "SELECT name || '=' || label || ':' || kind FROM labels WHERE data_table = 'Data1' ORDER BY position"),
              "Var 1=Var 1:text|Var 2=Var 2:text");
    EXPECT_EQ(query(store, "SELECT group_concat(name, ',') FROM pragma_table_info('Data1_labelled')"),
              "Var 1,Var 2,batch,file,line,terminal,received_at");
    // 2 is the format number the collector writes; the newer-format case below uses 7.
    EXPECT_EQ(query(store, "PRAGMA user_version"), "2");
}

// A data file kept "Update record (sorted)": every delivery is kept, and
// the current view holds the latest record of each terminal and key.
TEST_F(Store, SnapshotsKeepEveryDeliveryAndShowTheLatestRecordPerKey) {
    write_file(dir / "a.txt", records(1, 3));
    write_file(dir / "b.txt", "ART1,10\r\nART2,99\r\nART3,30\r\nART4,40\r\n"); // ART2 updated in place, ART4 new
    write_file(dir / "c.txt", "ART2,70\r\n");
    EXPECT_EQ(collect("a.txt", "T1", counts_layout(), DeliveryMode::snapshot).records, 3);
    // Snapshots add every record of each delivery, not a tail: 3 + 4 + 1 gives the 8 rows checked
    // below.
    EXPECT_EQ(collect("b.txt", "T1", counts_layout(), DeliveryMode::snapshot).records, 4);
    EXPECT_EQ(collect("c.txt", "T2", counts_layout(), DeliveryMode::snapshot).records, 1);
    const auto store = dir / "store.sqlite";
    EXPECT_EQ(query(store, "SELECT count(*) FROM Data1"), "8");
    // T1 shows b.txt's values (ART2 updated to 99, ART4 new). T2's ART2=70 stands apart from T1's
    // ART2 because the key is taken per terminal.
    EXPECT_EQ(query(store, "SELECT terminal || ':' || \"Var 1\" || '=' || \"Var 2\" FROM Data1_current ORDER BY terminal, \"Var 1\""),
              "T1:ART1=10|T1:ART2=99|T1:ART3=30|T1:ART4=40|T2:ART2=70");
}

TEST_F(Store, LinesThatDoNotFitAreNamedAndTheRestAdded) {
    write_file(dir / "a.txt", "ART1,10\r\n1,2,3\r\nART3,30\r\nART4,4");
    const CollectResult r = collect("a.txt", "t");
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(r.misfits, 2);
    ASSERT_EQ(misfits.messages.size(), 2u);
    // Each misfit message names the file and line number as "file:line:".
    EXPECT_NE(misfits.messages[0].find("a.txt:2:"), std::string::npos) << misfits.messages[0];
    EXPECT_NE(misfits.messages[1].find("a.txt:4:"), std::string::npos) << misfits.messages[1];
}

TEST_F(Store, AnotherLayoutIsRefusedNamingTheColumns) {
    write_file(dir / "a.txt", records(1, 2));
    ASSERT_EQ(collect("a.txt", "t").records, 2);
    write_file(dir / "b.txt", "X,1,2\r\n");
    // A three-field layout against the two-column table already stored.
    const CollectResult r = collect("b.txt", "t", counts_layout(3));
    EXPECT_EQ(r.outcome, CollectResult::Outcome::failed);
    EXPECT_NE(r.message.find("only in the definition: \"Var 3\""), std::string::npos) << r.message;
    // One batch and two rows: the refused delivery added nothing.
    EXPECT_EQ(query(dir / "store.sqlite", "SELECT count(*) FROM batches"), "1");
    EXPECT_EQ(query(dir / "store.sqlite", "SELECT count(*) FROM Data1"), "2");
}

TEST_F(Store, AStoreThatCannotTakeTheFileSaysWhy) {
    write_file(dir / "a.txt", records(1, 2));
    const auto store = dir / "store.sqlite";
    {
        // The text is not a database. The file is then removed so the next block starts a fresh
        // store.
        write_file(store, "this is no database, but a text file long enough to be looked at by the engine......");
        EXPECT_NE(collect("a.txt", "t").message.find("damaged"), std::string::npos);
        std::filesystem::remove(store);
    }
    {
        ASSERT_EQ(collect("a.txt", "t").records, 2);
        sqlite3* other = nullptr;
        sqlite3_open(store.c_str(), &other);
        // An exclusive lock held past the fixture's 1500 ms patience: the collector reports it is
        // waiting, then fails.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        write_file(dir / "b.txt", records(5, 6));
        const CollectResult locked = collect("b.txt", "t");
        EXPECT_NE(locked.message.find("locked by another program"), std::string::npos) << locked.message;
        ASSERT_FALSE(waited.empty()); // said after a second, before giving up
        EXPECT_NE(waited.front().find("waiting"), std::string::npos) << waited.front();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    if (geteuid() != 0) { // the superuser writes to read-only files
        // The owner may only read, so the store cannot be opened for writing.
        std::filesystem::permissions(store, std::filesystem::perms::owner_read);
        const CollectResult readOnly = collect("b.txt", "t");
        EXPECT_NE(readOnly.message.find("read-only"), std::string::npos) << readOnly.message;
        EXPECT_EQ(readOnly.message.find("not an error"), std::string::npos) << readOnly.message;
        // Write permission is restored so the final check and the next open work on a writable
        // file.
        std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // None of the failures above changed the two rows stored first.
    EXPECT_EQ(query(store, "SELECT count(*) FROM Data1"), "2");
}

// A store on a small file system of its own, filled up and then made
// read-only: each gets its clear error, and what the store held stays whole.
// Mounting needs the superuser; without it the case is skipped (the
// permission case above stands in for read-only there).
TEST_F(Store, AFullOrReadOnlyDiskSaysWhyAndKeepsWhatWasStored) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs the superuser";
    const auto disk = dir / "disk";
    std::filesystem::create_directories(disk);
    // The path is single-quoted for the shell commands below.
    const std::string at = "'" + disk.string() + "'";
    if (std::system(("mount -t tmpfs -o size=256k tmpfs " + at + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no file system can be mounted here";
    // Lazily unmounts when the test leaves scope, including through a failed ASSERT.
    struct Unmount {
        std::string at;
        ~Unmount() { (void)std::system(("umount -l " + at).c_str()); }
    } unmount{at};
    // Only the store moves onto the 256 KiB file system; the data files stay in dir.
    storeFile = disk / "store.sqlite";

    write_file(dir / "a.txt", records(1, 2));
    ASSERT_EQ(collect("a.txt", "t").records, 2);
    write_file(dir / "big.txt", records(1, 40000)); // far more than the disk holds
    const auto bigSize = std::filesystem::file_size(dir / "big.txt");
    const CollectResult full = collect("big.txt", "t");
    EXPECT_EQ(full.outcome, CollectResult::Outcome::failed);
    EXPECT_NE(full.message.find("the disk is full"), std::string::npos) << full.message;
    EXPECT_EQ(std::filesystem::file_size(dir / "big.txt"), bigSize); // the received file stays
    // The failed transaction left a sound store with only the first delivery: two rows in one
    // batch.
    EXPECT_EQ(query(storeFile, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(query(storeFile, "SELECT count(*) FROM Data1"), "2");
    EXPECT_EQ(query(storeFile, "SELECT count(*) FROM batches"), "1");

    // A remount failure stops the test here; the unmount still runs.
    ASSERT_EQ(std::system(("mount -o remount,ro " + at).c_str()), 0);
    write_file(dir / "b.txt", records(5, 6));
    const CollectResult readOnly = collect("b.txt", "t");
    EXPECT_EQ(readOnly.outcome, CollectResult::Outcome::failed);
    EXPECT_NE(readOnly.message.find("read-only"), std::string::npos) << readOnly.message;
    EXPECT_EQ(query(storeFile, "SELECT count(*) FROM Data1"), "2");
}

// A process killed while it adds a large file leaves a sound store without
// any of that file's records; adding it again then adds all of them.
TEST_F(Store, KilledInTheMiddleLeavesNothingHalfAdded) {
    const int n = 200000;
    write_file(dir / "big.txt", records(1, n));
    // The rollback journal file appears while a write transaction is open on the store.
    const auto journal = dir / "store.sqlite-journal";
    write_file(dir / "small.txt", records(1, 1));
    // Creating the store first means the journal seen below belongs to big.txt's transaction.
    ASSERT_EQ(collect("small.txt", "other").records, 1); // the store exists before
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        collect("big.txt", "t");
        _exit(0);
    }
    // Killed once the file's transaction has written into the store.
    for (int i = 0; i < 20000 && !std::filesystem::exists(journal); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const auto store = dir / "store.sqlite";
    EXPECT_EQ(query(store, "PRAGMA integrity_check"), "ok");
    const std::string count = query(store, "SELECT count(*) FROM Data1 WHERE terminal = 't'");
    // The child may finish before the kill, so all n records are also accepted.
    EXPECT_TRUE(count == "0" || count == std::to_string(n)) << count;
    if (count == "0") {
        EXPECT_EQ(collect("big.txt", "t").records, n);
    }
    EXPECT_EQ(query(store, "SELECT count(*) FROM Data1 WHERE terminal = 't'"), std::to_string(n));
}

namespace {

// A store made from SQL text (a fixture or a foreign layout).
void make_store(const std::filesystem::path& store, const std::string& sql) {
    // Creates the store file if needed and runs the whole SQL text. Any SQLite error message is
    // printed with the failed expectation.
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string earlier_format() {
    // The SQL text comes from the fixture folder that the FORMWICK_TEST_FIXTURES macro names.
    return formwick::testing::read_file(std::filesystem::path(FORMWICK_TEST_FIXTURES) / "earlier_format_store.sql");
}

} // namespace

// A store of the earlier format is upgraded in the transaction of the first
// delivery: its batches keep their hashes (a grown file adds only its
// tail) and each row is given the batch that added it.
TEST_F(Store, AStoreOfTheEarlierFormatIsUpgradedOnFirstUse) {
    make_store(storeFile, earlier_format());
    write_file(dir / "b.txt", records(1, 3));
    const CollectResult r = collect("b.txt", "t1");
    EXPECT_EQ(r.outcome, CollectResult::Outcome::added) << r.message;
    // The expected rows show the fixture already holds ART1 and ART2 in one batch. b.txt therefore
    // adds only ART3.
    EXPECT_EQ(r.records, 1);
    EXPECT_EQ(query(storeFile, "PRAGMA user_version"), "2");
    EXPECT_EQ(query(storeFile, "SELECT \"Var 1\" || '@' || batch FROM Data1 ORDER BY rowid"), "ART1@1|ART2@1|ART3@2");
    // The fixture's batch keeps id 1 and is marked terminal_known "port or folder". The new batch
    // is a named tail.
    EXPECT_EQ(query(storeFile, "SELECT id || ':' || kind || ':' || terminal_known FROM batches ORDER BY id"),
              "1:new:port or folder|2:tail:named");
    EXPECT_EQ(query(storeFile, "PRAGMA integrity_check"), "ok");
}

// What cannot be upgraded, and tables Formwick never writes, are refused
// with words, and the store stays byte for byte as it was.
TEST_F(Store, TablesFormwickNeverWritesAreRefusedAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::string sql;
        const char* says;
    };
    // The minimal tables of format 2, without Data1, used as the base of several cases.
    const std::string current =
        "PRAGMA user_version = 2;CREATE TABLE batches (id INTEGER PRIMARY KEY, data_table TEXT, terminal TEXT, "
        "terminal_known TEXT, kind TEXT, file TEXT, size INTEGER, mtime INTEGER, sha256 TEXT, delivery_id TEXT, "
        "received_at TEXT, records INTEGER, first_byte INTEGER, lines INTEGER);CREATE TABLE batch_lines (batch "
        "INTEGER PRIMARY KEY, chain BLOB);CREATE TABLE labels (data_table TEXT, position INTEGER, name TEXT, label "
        "TEXT, kind TEXT);";
    const Case cases[] = {
        {"a row of the earlier format that no batch added",
         earlier_format() + "INSERT INTO \"Data1\" VALUES ('ART9', '90', 'z.txt', 1, 't9', '2026-12-02T10:00:00Z');",
         "cannot be upgraded"},
        {"a batch of the earlier format without its hash",
         "CREATE TABLE batches (id INTEGER PRIMARY KEY, data_table TEXT, file TEXT, terminal TEXT, sha256 TEXT, size "
         "INTEGER, first_byte INTEGER, records INTEGER, received_at TEXT);INSERT INTO batches VALUES (1, 'Data1', "
         "'a.txt', 't1', NULL, 18, 0, 2, '2026-12-01T10:00:00Z');",
         "without its SHA-256"},
        {"a batch without its hash",
         current + "INSERT INTO batches VALUES (1, 'Data1', 't1', 'named', 'new', 'a.txt', 18, 0, NULL, '', "
                   "'2026-12-01T10:00:00Z', 2, 0, 2);",
         "has no SHA-256"},
        {"a column of another type",
         current + "CREATE TABLE Data1 (\"Var 1\" BLOB, \"Var 2\" TEXT, batch INTEGER, file TEXT, line INTEGER, "
                   "terminal TEXT, received_at TEXT);",
         "of type BLOB"},
        {"a batches table without a column", "PRAGMA user_version = 2;CREATE TABLE batches (id INTEGER PRIMARY KEY);",
         "without the column"},
        {"another program's database", "CREATE TABLE customers (name TEXT);", "no collection store"},
        {"a store of a newer format", "PRAGMA user_version = 7;", "newer Formwick"},
    };
    write_file(dir / "a.txt", records(1, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty path so no earlier case's store is reused.
        std::filesystem::remove(storeFile);
        make_store(storeFile, c.sql);
        // Read after make_store, so the comparison covers only what the collector did.
        const std::string before = formwick::testing::read_file(storeFile);
        const CollectResult r = collect("a.txt", "t1");
        EXPECT_EQ(r.outcome, CollectResult::Outcome::failed) << r.message;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_EQ(formwick::testing::read_file(storeFile), before);
    }
}

TEST_F(Store, AFolderGivenAsADataFileIsNamedAFolder) {
    // A folder with a data file's name.
    std::filesystem::create_directories(dir / "Counts.txt");
    const CollectResult r = collect("Counts.txt", "t");
    EXPECT_EQ(r.outcome, CollectResult::Outcome::failed);
    // The whole message must match, not just a part of it.
    EXPECT_EQ(r.message, "Counts.txt: not added: it is a folder, not a data file");
}
