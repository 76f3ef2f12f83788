// A PC's SQLite collection moved into the server: every batch with its rows,
// terminal, kind, time and hash, and the labels; a second run adds nothing.
#include "collect/collector.h"
#include "collect/sqlite_store.h"
#include "collect/store_move.h"
#include "tests/collect/postgres_test_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace formwick::testing {

namespace {

// Two separated fields bound to variables 1 and 2, whose columns come out as "Var 1" and "Var 2",
// as the labels check in the test expects.
CParamData counts_layout() {
    CParamData data;
    data.fixedSize = 0;
    data.useDelimiter = 1;
    data.fieldCount = 2;
    for (int i = 0; i < 2; ++i) data.fields[static_cast<std::size_t>(i)] = CDataRecord{i + 1, 0, 1, 10, 4};
    return data;
}

// Every batch and row of a store as one text, the same from either store.
std::string sqlite_summary(const std::filesystem::path& file) {
    // Opens the file read-only and reads one value: the whole join as a single text. When the
    // database has no rows, group_concat yields NULL and the callback stores an empty string.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string out;
    // Rows go in batch order, then line order, and a missing quantity prints as NULL, so ART2's
    // empty "Var 2" must also arrive as NULL on the server.
    sqlite3_exec(db,
                 "SELECT group_concat(x, ' ') FROM (SELECT b.terminal || '|' || b.kind || '|' || b.sha256 || '|' || "
                 "b.received_at || '|' || b.records || '|' || r.line || '|' || r.\"Var 1\" || '|' || "
                 "coalesce(r.\"Var 2\", 'NULL') AS x FROM batches b JOIN \"Counts\" r ON r.batch = b.id ORDER BY b.id, r.line)",
                 [](void* o, int, char** v, char**) {
                     *static_cast<std::string*>(o) = v[0] ? v[0] : "";
                     return 0;
                 },
                 &out, nullptr);
    sqlite3_close(db);
    return out;
}

// Builds the same text from the server: received_at is printed in UTC in the same ISO form as the
// SQLite text, and coalesce turns an empty join into "" just as the SQLite side does.
std::string postgres_summary(const TestSchema& schema) {
    const std::string s = schema.name;
    return schema.server.admin_value(
        "SELECT coalesce(string_agg(b.terminal || '|' || b.kind || '|' || b.sha256 || '|' || "
        "to_char(b.received_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') || '|' || b.records || '|' || "
        "r.line || '|' || r.\"Var 1\" || '|' || coalesce(r.\"Var 2\"::text, 'NULL'), ' ' ORDER BY b.id, r.line), '') FROM " +
        s + ".batches b JOIN " + s + ".\"Counts\" r ON r.batch = b.id");
}

} // namespace

TEST(PostgresMove, SqliteCollectionMovedOnce) {
    FORMWICK_NEED_POSTGRES(server);
    TempDir dir{"formwick-pg-move"};
    const auto file = dir / "counts.sqlite";
    {
        std::string error;
        auto store = open_sqlite_store(file, error);
        ASSERT_TRUE(store) << error;
        const RecordDecoder decoder(counts_layout());
        const DataTable table{"Counts", record_table_columns(decoder), ""};
        // Two terminals; one delivery grows; one is added twice on purpose.
        const struct {
            const char* name;
            const char* text;
            const char* terminal;
            bool asNew;
        } steps[] = {
            {"a/Counts.txt", "ART1,10\r\nART2,\r\n", "T1", false},
            {"b/Counts.txt", "ART1,10\r\nART2,\r\nART3,30\r\n", "T1", false},
            {"c/Counts.txt", "ART7,70\r\n", "T2", false},
            {"d/Counts.txt", "ART1,99\r\n", "T1", false},
            {"d/Counts.txt", "", "T1", true},
        };
        // Step b repeats a's two lines and adds ART3 for the same terminal, c comes from a second
        // terminal, and the last step writes nothing and collects d's file again with asNew set.
        for (const auto& step : steps) {
            const auto path = dir / step.name;
            // An empty text keeps the file written by the earlier step.
            if (*step.text) {
                std::filesystem::create_directories(path.parent_path());
                write_file(path, step.text);
            }
            Delivery delivery;
            delivery.path = path;
            delivery.terminal = step.terminal;
            delivery.terminalKnown = TerminalKnown::named;
            delivery.asNew = step.asNew;
            CollectingSink misfits;
            const CollectResult r = collect_delivery(*store, decoder, table, DeliveryMode::keepsAll, delivery, misfits);
            // Any outcome but failed passes, so a step that stores nothing still lets the loop go
            // on.
            ASSERT_NE(r.outcome, CollectResult::Outcome::failed) << r.message;
        }
    }
    // The store was destroyed at the end of the block, so the summary reads the file after it is
    // closed.
    const std::string before = sqlite_summary(file);
    ASSERT_NE(before, "");

    const TestSchema schema(*server, "moved");
    std::string error;
    auto into = schema.open("", error);
    ASSERT_TRUE(into) << error;
    // The schema is fresh, so nothing can be present yet, and every batch must arrive with
    // identical rows.
    const MoveResult first = move_collection(file, *into);
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_GT(first.batches, 0);
    EXPECT_EQ(first.present, 0);
    EXPECT_EQ(postgres_summary(schema), before);
    EXPECT_EQ(server->admin_value("SELECT string_agg(name || '=' || label || ':' || kind, ',' ORDER BY position) FROM " +
                                  schema.name + ".labels"),
              "Var 1=Var 1:text,Var 2=Var 2:text");

    // A second run finds each batch already there: none are added, all are counted as present, and
    // the server's rows are unchanged.
    const MoveResult second = move_collection(file, *into);
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.batches, 0);
    EXPECT_EQ(second.present, first.batches);
    EXPECT_EQ(postgres_summary(schema), before);

    // A file that does not exist fails the move, with its name in the message.
    const MoveResult missing = move_collection(dir / "none.sqlite", *into);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("none.sqlite"), std::string::npos) << missing.message;
}

} // namespace formwick::testing
