/*
 * Implements CollectionStore over one SQLite connection. open_sqlite_store opens or creates the
 * file, enlarges the page cache and runs check_open before it hands the store out. Each delivery
 * is one immediate write transaction. begin_delivery takes the write lock, makes the tables and
 * returns the batches already stored for the data table. add_batch writes the batch and its line
 * chain and prepares the row insert, add_row steps that insert once per record, and
 * finish_delivery sets the record count and commits. A failure at any step rolls back through
 * abandon_delivery, while a busy handler waits out other collectors up to the configured patience.
 */
#include "collect/sqlite_store.h"

#include "collect/sqlite_schema.h"
#include "collect/sqlite_support.h"

#include <chrono>
#include <thread>

namespace formwick {

namespace {

using sqlite::failure_text;
using sqlite::quoted_name;
using sqlite::Statement;

using Clock = std::chrono::steady_clock;

class SqliteStore final : public CollectionStore {
public:
    SqliteStore(sqlite3* db, const SqliteStoreOptions& options) : db_(db), options_(options) {
        // The handler gets this object as its context, so the store must stay at one address for
        // as long as the connection lives. It is set before any statement runs, so check_open's
        // quick_check already waits.
        sqlite3_busy_handler(db_, &SqliteStore::busy, this);
        // The callback is installed before check_open, so a wait during the opening is reported
        // too.
        if (options.waiting) on_waiting(options.waiting);
    }
    ~SqliteStore() override {
        // An open delivery is rolled back and the cached statements are finalised first:
        // sqlite3_close refuses to close a connection that still has unfinalised statements.
        abandon_delivery();
        sqlite3_close(db_);
    }

    // A store that cannot be written, or a damaged one, is found before
    // anything is written to it.
    bool check_open() {
        // sqlite3_db_readonly gives 1 for read-only, 0 for read-write and -1 when there is no such
        // database, so only a read-only file is refused here.
        if (sqlite3_db_readonly(db_, "main") == 1) return failed(SQLITE_READONLY);
        Statement st(db_, "PRAGMA quick_check");
        if (!st.ok()) return failed(st.prepared());
        int rc = st.step();
        // quick_check always yields at least one row on a database; a file that is no database
        // fails here instead, for example with SQLITE_NOTADB.
        if (rc != SQLITE_ROW) return failed(rc);
        const std::string first = st.text(0);
        // On success the first and only row is "ok"; otherwise each row describes one problem, and
        // only the first is shown.
        if (first != "ok")
            return fail("the store is damaged (" + first +
                        "); nothing was added. Collect into a new store, and keep the damaged one for what it holds");
        return true;
    }

    // The file's write lock serialises every writer, whatever the scope.
    bool begin_delivery(const DataTable& table, const std::string& /*terminal*/, DeliveryScope /*scope*/,
                        std::vector<StoredDelivery>& earlier) override {
        // A delivery still open from an earlier call is rolled back, so this call never runs
        // inside a stale transaction.
        abandon_delivery();
        earlier.clear();
        // IMMEDIATE takes the write lock at once. Any waiting for another collector therefore
        // happens here, and the earlier batches read below cannot change before this delivery
        // commits.
        if (!exec("BEGIN IMMEDIATE")) return false;
        inTransaction_ = true;
        std::string error;
        // numeric_ is handed over with the table; add_row later reads it per column to decide
        // which empty values become NULL.
        if (!sqlite::ensure_store_tables(db_, error) || !sqlite::ensure_data_table(db_, table, numeric_, error)) {
            abandon_delivery();
            return fail(error);
        }
        Statement st(db_,
                     "SELECT id, terminal, kind, file, size, mtime, sha256, delivery_id, received_at, lines, first_byte, "
                     "records FROM batches WHERE data_table = ?1 ORDER BY id");
        // abandoned records SQLite's reason and then rolls back the transaction just begun.
        if (!st.ok()) return abandoned(st.prepared());
        st.bind(1, table.name);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            StoredDelivery d;
            d.batch = st.integer(0);
            d.terminal = st.text(1);
            d.kind = st.text(2);
            d.file = st.text(3);
            d.size = st.integer(4);
            // A NULL mtime leaves d.mtime empty rather than zero, so "unknown" and "zero" stay
            // apart in the duplicate keys.
            if (!st.null(5)) d.mtime = st.integer(5);
            d.sha256 = st.text(6);
            d.deliveryId = st.text(7);
            d.receivedAt = st.text(8);
            d.lines = st.integer(9);
            d.firstByte = st.integer(10);
            d.records = st.integer(11);
            // Such a row stops the whole delivery and rolls it back. The call then returns false,
            // even though `earlier` still holds the rows read before it.
            if (d.sha256.size() != 64 || st.null(1) || st.null(4)) {
                abandon_delivery();
                return fail("the store's batch " + std::to_string(d.batch) +
                            " has no SHA-256, size or terminal, which Formwick never writes: the store was changed by "
                            "another program. Nothing was added; collect into a new store");
            }
            earlier.push_back(std::move(d));
        }
        // A step error ends the loop early; nothing of this delivery is kept.
        if (rc != SQLITE_DONE) return abandoned(rc);
        // table_ and columnCount_ are set only once everything succeeded; add_batch builds its
        // statements from them.
        table_ = table.name;
        columnCount_ = static_cast<int>(table.columns.size());
        return true;
    }

    bool line_chain_at(long long batch, long long line, std::optional<std::uint64_t>& digest) override {
        digest.reset();
        if (!chainAt_) {
            const int rc = sqlite3_prepare_v2(db_, "SELECT substr(chain, ?2 * 8 - 7, 8) FROM batch_lines WHERE batch = ?1",
                                              -1, &chainAt_, nullptr);
            if (rc != SQLITE_OK) return failed(rc);
        }
        sqlite3_reset(chainAt_);
        sqlite3_bind_int64(chainAt_, 1, batch);
        sqlite3_bind_int64(chainAt_, 2, line);
        const int rc = sqlite3_step(chainAt_);
        if (rc == SQLITE_ROW && line >= 1 && sqlite3_column_bytes(chainAt_, 0) == 8) {
            digest = chain_value(static_cast<const unsigned char*>(sqlite3_column_blob(chainAt_, 0)));
        }
        sqlite3_reset(chainAt_);
        // Both a found row and no row count as success; the caller tells them apart by whether
        // digest was set.
        return rc == SQLITE_ROW || rc == SQLITE_DONE || failed(rc);
    }

    bool add_batch(const NewBatch& b, long long& id) override {
        if (!inTransaction_) return fail("no delivery was begun");
        {
            // records starts at 0 and is set by finish_delivery; lines holds the chain's length,
            // one value per line.
            Statement st(db_,
                         "INSERT INTO batches (data_table, terminal, terminal_known, kind, file, size, mtime, sha256, "
                         "delivery_id, received_at, records, first_byte, lines) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                         "?9, ?10, 0, ?11, ?12)");
            if (!st.ok()) return abandoned(st.prepared());
            st.bind(1, table_);
            st.bind(2, b.terminal);
            st.bind(3, std::string(terminal_known_text(b.terminalKnown)));
            st.bind(4, std::string(batch_kind_text(b.kind)));
            st.bind(5, b.file);
            st.bind(6, b.size);
            // A parameter left unbound is NULL, so a missing mtime is stored as NULL.
            if (b.mtime) st.bind(7, *b.mtime);
            st.bind(8, b.sha256);
            st.bind(9, b.deliveryId);
            st.bind(10, b.receivedAt);
            st.bind(11, b.firstByte);
            st.bind(12, static_cast<long long>(b.chain.size()));
            const int rc = st.step();
            if (rc != SQLITE_DONE) return abandoned(rc);
        }
        // The new batch's rowid is kept as its id for the chain row, every data row and
        // finish_delivery.
        batch_ = sqlite3_last_insert_rowid(db_);
        {
            const std::string bytes = chain_bytes(b.chain);
            Statement st(db_, "INSERT INTO batch_lines (batch, chain) VALUES (?1, ?2)");
            if (!st.ok()) return abandoned(st.prepared());
            st.bind(1, batch_);
            // SQLITE_STATIC is enough here because `bytes` outlives the step within this block.
            sqlite3_bind_blob64(st.get(), 2, bytes.data(), bytes.size(), SQLITE_STATIC);
            const int rc = st.step();
            if (rc != SQLITE_DONE) return abandoned(rc);
        }
        // The columnCount_ value placeholders are followed by five more: batch, file, line,
        // terminal and received time. With 3 columns the statement has 3 + 5 = 8 placeholders.
        std::string sql = "INSERT INTO " + quoted_name(table_) + " VALUES (";
        for (int i = 0; i < columnCount_; ++i) sql += "?,";
        sql += "?,?,?,?,?)";
        const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &insert_, nullptr);
        if (rc != SQLITE_OK) return abandoned(rc);
        // The row's batch, file, terminal and time are the same for every row.
        sqlite3_bind_int64(insert_, columnCount_ + 1, batch_);
        // SQLITE_TRANSIENT makes SQLite copy these values, since `b` need not outlive this call
        // while the insert is reused for every row. Position columnCount_ + 3, the line, is left
        // for add_row.
        sqlite3_bind_text(insert_, columnCount_ + 2, b.file.data(), static_cast<int>(b.file.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, columnCount_ + 4, b.terminal.data(), static_cast<int>(b.terminal.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, columnCount_ + 5, b.receivedAt.data(), static_cast<int>(b.receivedAt.size()),
                          SQLITE_TRANSIENT);
        id = batch_;
        return true;
    }

    // Each call rebinds every data column, so no value carries over from the previous row. Only
    // the five trailing positions set in add_batch stay bound across the reset.
    bool add_row(const std::vector<std::string>& values, long long line) override {
        if (!insert_) return fail("no batch was begun");
        for (int i = 0; i < columnCount_; ++i) {
            const auto n = static_cast<std::size_t>(i);
            // Values missing at the end are stored as NULL, and so are empty values of numeric
            // columns. Every other value is stored as text, including an empty one in a text
            // column. SQLITE_STATIC is enough because the step runs before this call returns.
            if (n >= values.size() || (values[n].empty() && numeric_[n])) sqlite3_bind_null(insert_, i + 1);
            else sqlite3_bind_text(insert_, i + 1, values[n].data(), static_cast<int>(values[n].size()), SQLITE_STATIC);
        }
        sqlite3_bind_int64(insert_, columnCount_ + 3, line);
        const int rc = sqlite3_step(insert_);
        // Resetting keeps the bindings, so the batch, file, terminal and time bound in add_batch
        // serve the next row too.
        sqlite3_reset(insert_);
        return rc == SQLITE_DONE || abandoned(rc);
    }

    bool finish_delivery(long long records) override {
        if (!inTransaction_) return fail("no delivery was begun");
        // batch_ is 0 when no batch was added, and then only the tables made in begin_delivery are
        // committed.
        if (batch_ > 0) {
            Statement st(db_, "UPDATE batches SET records = ?1 WHERE id = ?2");
            if (!st.ok()) return abandoned(st.prepared());
            st.bind(1, records);
            st.bind(2, batch_);
            const int rc = st.step();
            if (rc != SQLITE_DONE) return abandoned(rc);
        }
        release_statements();
        // A failed commit is rolled back, so the store holds either the whole delivery or none of
        // it.
        if (!exec("COMMIT")) {
            abandon_delivery();
            return false;
        }
        inTransaction_ = false;
        batch_ = 0;
        return true;
    }

    void abandon_delivery() override {
        release_statements();
        // The result of the rollback is not checked; the state is cleared either way, so the next
        // begin_delivery starts fresh.
        if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
        batch_ = 0;
    }

    // Gives the distinct non-empty terminals of all batches, sorted, across every data table.
    bool terminals(std::vector<std::string>& out) override {
        out.clear();
        Statement st(db_, "SELECT DISTINCT terminal FROM batches WHERE terminal <> '' ORDER BY terminal");
        if (!st.ok()) {
            // A new store has no batches yet.
            return std::string(sqlite3_errmsg(db_)).find("no such table") != std::string::npos || failed(st.prepared());
        }
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) out.push_back(st.text(0));
        return rc == SQLITE_DONE || failed(rc);
    }

private:
    bool failed(int code) { return fail(failure_text(db_, code)); }
    // The error text set by failed is kept, because abandon_delivery runs its ROLLBACK through
    // sqlite3_exec directly rather than through exec.
    bool abandoned(int code) {
        failed(code);
        abandon_delivery();
        return false;
    }
    bool exec(const char* sql) {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || failed(rc);
    }
    void release_statements() {
        sqlite3_finalize(insert_);
        insert_ = nullptr;
        sqlite3_finalize(chainAt_);
        chainAt_ = nullptr;
    }

    // Another collector holds the store: wait for it, saying so after a
    // second, and give up after the patience with "locked".
    static int busy(void* self, int count) {
        auto& store = *static_cast<SqliteStore*>(self);
        const auto now = Clock::now();
        // SQLite passes 0 on the first call for a new lock conflict, so each new conflict restarts
        // the clock and may report the wait again.
        if (count == 0) {
            store.waitStart_ = now;
            store.told_ = false;
        }
        const auto waited = now - store.waitStart_;
        // Returning 0 makes the waiting statement fail with SQLITE_BUSY, which failure_text
        // reports as locked.
        if (waited >= store.options_.patience) return 0;
        if (!store.told_ && waited >= std::chrono::seconds(1)) {
            store.told_ = true;
            // The limit is shown in whole seconds, rounded down: the default of 5 minutes shows as
            // "300 s".
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(store.options_.patience).count();
            store.waiting("the store is in use by another collector; waiting for it (up to " +
                          std::to_string(seconds) + " s)...");
        }
        // The first ten retries sleep 5 ms each and later ones 25 ms, so a short wait ends quickly
        // without spinning through a long one.
        std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 5 : 25));
        return 1;
    }

    sqlite3* db_;
    SqliteStoreOptions options_;
    // Prepared in add_batch for the current batch's table; add_row steps it once per record.
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* chainAt_ = nullptr;
    bool inTransaction_ = false;
    std::string table_;
    int columnCount_ = 0;
    long long batch_ = 0;
    // Whether each data column is numeric, indexed like the columns; add_row uses it to store
    // empty values as NULL.
    std::vector<bool> numeric_;
    // Start of the current busy wait, and whether it was already reported; only the busy handler
    // uses them.
    Clock::time_point waitStart_;
    bool told_ = false;
};

} // namespace

// Hands out the store only after check_open has passed.
std::unique_ptr<CollectionStore> open_sqlite_store(const std::filesystem::path& file, std::string& error,
                                                   const SqliteStoreOptions& options) {
    std::error_code ec;
    // When the check itself fails, ec is set and the result is false, so the path goes on to
    // sqlite3_open_v2, which reports its own error.
    if (std::filesystem::is_directory(file, ec)) {
        error = "it is a folder, not a store file";
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 usually returns a handle even when it fails; it carries the message and
        // must still be closed.
        error = failure_text(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    // A file of a million records fills many pages in its one transaction: a
    // cache of 32 MiB keeps them from spilling to the disk half-way.
    sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    auto store = std::make_unique<SqliteStore>(db, options);
    // When the check fails, the store's destructor closes the connection as the pointer goes away.
    if (!store->check_open()) {
        error = store->error();
        return nullptr;
    }
    return store;
}

} // namespace formwick
