// Collecting data files into the SQLite store: each file once, only what is
// new, in one transaction, and a clear error for a store that cannot take it.
#include "collect/collector.h"
#include "collect/sqlite_store.h"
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

CParamData counts_layout(int fields = 2) {
    CParamData data;
    data.fixedSize = 0;
    data.useDelimiter = 1;
    data.fieldCount = fields;
    for (int i = 0; i < fields; ++i) data.fields[static_cast<std::size_t>(i)] = CDataRecord{i + 1, 0, 1, 10, 4};
    return data;
}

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
            s += (s.empty() ? "" : "|") + std::string(values[0] ? values[0] : "NULL");
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

class Store : public ::testing::Test {
protected:
    CollectResult collect(const std::string& file, const std::string& terminal, const CParamData& data = counts_layout()) {
        std::string error;
        auto store = open_sqlite_store(storeFile, error);
        if (!store) return CollectResult{CollectResult::Outcome::failed, 0, 0, 0, error};
        return collect_file(*store, RecordDecoder(data), "Data1", dir / file, terminal, misfits);
    }
    TempDir dir{"formwick-collect"};
    std::filesystem::path storeFile = dir / "store.sqlite";
    CollectingSink misfits;
};

} // namespace

TEST_F(Store, EachFileOnceAndOnlyTheRecordsAfterThoseCollectedBefore) {
    write_file(dir / "a.txt", records(1, 2));
    write_file(dir / "b.txt", records(1, 3)); // the terminal kept its data
    EXPECT_EQ(collect("a.txt", "ttyS0").records, 2);
    const CollectResult again = collect("a.txt", "ttyS0");
    EXPECT_EQ(again.outcome, CollectResult::Outcome::alreadyCollected);
    EXPECT_NE(again.message.find("already collected"), std::string::npos) << again.message;
    const CollectResult grown = collect("b.txt", "ttyS0");
    EXPECT_EQ(grown.records, 1) << grown.message;
    EXPECT_EQ(collect("a.txt", "ttyS1").records, 2); // another terminal's file
    const auto store = dir / "store.sqlite";
    EXPECT_EQ(query(store, "SELECT \"Var 1\" || '@' || line || '@' || terminal FROM Data1 ORDER BY rowid"),
              "ART1@1@ttyS0|ART2@2@ttyS0|ART3@3@ttyS0|ART1@1@ttyS1|ART2@2@ttyS1");
    EXPECT_EQ(query(store, "SELECT file || ':' || size || ':' || first_byte || ':' || records FROM batches"),
              "a.txt:18:0:2|b.txt:27:18:1|a.txt:18:0:2");
    EXPECT_EQ(query(store, "SELECT count(*) FROM batches WHERE length(sha256) = 64 AND received_at LIKE '20__-__-__T__:__:__Z'"),
              "3");
}

TEST_F(Store, LinesThatDoNotFitAreNamedAndTheRestAdded) {
    write_file(dir / "a.txt", "ART1,10\r\n1,2,3\r\nART3,30\r\nART4,4");
    const CollectResult r = collect("a.txt", "t");
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(r.misfits, 2);
    ASSERT_EQ(misfits.messages.size(), 2u);
    EXPECT_NE(misfits.messages[0].find("a.txt:2:"), std::string::npos) << misfits.messages[0];
    EXPECT_NE(misfits.messages[1].find("a.txt:4:"), std::string::npos) << misfits.messages[1];
}

TEST_F(Store, AnotherLayoutIsRefusedNamingTheColumns) {
    write_file(dir / "a.txt", records(1, 2));
    ASSERT_EQ(collect("a.txt", "t").records, 2);
    write_file(dir / "b.txt", "X,1,2\r\n");
    const CollectResult r = collect("b.txt", "t", counts_layout(3));
    EXPECT_EQ(r.outcome, CollectResult::Outcome::failed);
    EXPECT_NE(r.message.find("only in the definition: \"Var 3\""), std::string::npos) << r.message;
    EXPECT_EQ(query(dir / "store.sqlite", "SELECT count(*) FROM batches"), "1");
    EXPECT_EQ(query(dir / "store.sqlite", "SELECT count(*) FROM Data1"), "2");
}

TEST_F(Store, AStoreThatCannotTakeTheFileSaysWhy) {
    write_file(dir / "a.txt", records(1, 2));
    const auto store = dir / "store.sqlite";
    {
        write_file(store, "this is no database, but a text file long enough to be looked at by the engine......");
        EXPECT_NE(collect("a.txt", "t").message.find("damaged"), std::string::npos);
        std::filesystem::remove(store);
    }
    {
        ASSERT_EQ(collect("a.txt", "t").records, 2);
        sqlite3* other = nullptr;
        sqlite3_open(store.c_str(), &other);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        write_file(dir / "b.txt", records(5, 6));
        EXPECT_NE(collect("b.txt", "t").message.find("locked by another program"), std::string::npos);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    if (geteuid() != 0) { // the superuser writes to read-only files
        std::filesystem::permissions(store, std::filesystem::perms::owner_read);
        EXPECT_NE(collect("b.txt", "t").message.find("read-only"), std::string::npos);
        std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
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
    const std::string at = "'" + disk.string() + "'";
    if (std::system(("mount -t tmpfs -o size=256k tmpfs " + at + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no file system can be mounted here";
    struct Unmount {
        std::string at;
        ~Unmount() { (void)std::system(("umount -l " + at).c_str()); }
    } unmount{at};
    storeFile = disk / "store.sqlite";

    write_file(dir / "a.txt", records(1, 2));
    ASSERT_EQ(collect("a.txt", "t").records, 2);
    write_file(dir / "big.txt", records(3, 40000)); // far more than the disk holds
    const auto bigSize = std::filesystem::file_size(dir / "big.txt");
    const CollectResult full = collect("big.txt", "t");
    EXPECT_EQ(full.outcome, CollectResult::Outcome::failed);
    EXPECT_NE(full.message.find("the disk is full"), std::string::npos) << full.message;
    EXPECT_EQ(std::filesystem::file_size(dir / "big.txt"), bigSize); // the received file stays
    EXPECT_EQ(query(storeFile, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(query(storeFile, "SELECT count(*) FROM Data1"), "2");
    EXPECT_EQ(query(storeFile, "SELECT count(*) FROM batches"), "1");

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
    const auto journal = dir / "store.sqlite-journal";
    write_file(dir / "small.txt", records(1, 1));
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
    EXPECT_TRUE(count == "0" || count == std::to_string(n)) << count;
    if (count == "0") {
        EXPECT_EQ(collect("big.txt", "t").records, n);
    }
    EXPECT_EQ(query(store, "SELECT count(*) FROM Data1 WHERE terminal = 't'"), std::to_string(n));
}
