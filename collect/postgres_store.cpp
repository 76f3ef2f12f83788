/*
 * Keeps the collection store in a PostgreSQL schema, with each delivery running as one transaction
 * on a single PgConnection. begin_delivery opens the transaction, takes the advisory locks, makes
 * or checks the tables and rights, and reads the table's earlier batches. add_batch reserves a
 * batch id, and add_row streams the rows through binary COPY in pieces. finish_delivery closes the
 * COPY, inserts the batches and batch_lines rows and commits. Any failure goes through lost() and
 * abandon_delivery, which roll back the whole delivery; inTransaction_ and copying_ record what
 * there is to undo.
 */
#include "collect/postgres_store.h"

#include "collect/pg_connection.h"
#include "collect/pg_copy_binary.h"
#include "collect/pg_copy_text.h"
#include "collect/postgres_schema.h"
#include "collect/server_address.h"

#include <cstdio>
#include <thread>

namespace formwick {

namespace {

using Clock = std::chrono::steady_clock;

// An absent value stays absent rather than becoming text, so the mtime parameter of
// finish_delivery can carry no number.
std::optional<std::string> optional_number(const std::optional<long long>& v) {
    if (!v) return std::nullopt;
    return std::to_string(*v);
}

class PostgresStore final : public CollectionStore {
public:
    PostgresStore(std::unique_ptr<PgConnection> db, PostgresStoreOptions options)
        : db_(std::move(db)), options_(std::move(options)) {}
    // A store dropped in the middle of a delivery rolls it back, so nothing of it is committed.
    ~PostgresStore() override { abandon_delivery(); }

    bool begin_delivery(const DataTable& table, const std::string& terminal, DeliveryScope scope,
                        std::vector<StoredDelivery>& earlier) override {
        // Rolls back any delivery still open, so the BEGIN below never runs inside an older
        // transaction.
        abandon_delivery();
        earlier.clear();
        if (!db_->exec("BEGIN")) return lost();
        inTransaction_ = true;
        std::string why;
        // The locks come first, so two collectors make, check and read the tables one after the
        // other. When lock_deliveries gives up, it has already recorded its own message and why
        // stays empty, so error() keeps that message.
        if (!lock_deliveries(table.name, terminal, scope) || !pg::ensure_store_tables(*db_, options_.schema, why) ||
            !pg::ensure_data_table(*db_, options_.schema, table, why) ||
            !pg::may_insert(*db_, options_.schema, table.name, why)) {
            if (why.empty()) why = error();
            abandon_delivery();
            return fail(why);
        }
        std::vector<PgConnection::Row> rows;
        // The receipt time comes back in UTC in the same shape add_batch expects, and ORDER BY id
        // returns the batches in the order their ids were reserved.
        if (!db_->exec("SELECT id, terminal, kind, file, size, mtime, sha256, delivery_id, "
                       "to_char(received_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), lines, first_byte, "
                       "records FROM " + batches_ + " WHERE data_table = $1 ORDER BY id",
                       {table.name}, &rows))
            return lost();
        for (const auto& r : rows) {
            StoredDelivery d;
            d.batch = std::stoll(*r[0]);
            d.terminal = *r[1];
            d.kind = *r[2];
            d.file = *r[3];
            d.size = std::stoll(*r[4]);
            // Every column but mtime is read as present; a NULL mtime leaves d.mtime unset.
            if (r[5]) d.mtime = std::stoll(*r[5]);
            d.sha256 = *r[6];
            d.deliveryId = *r[7];
            d.receivedAt = *r[8];
            d.lines = std::stoll(*r[9]);
            d.firstByte = std::stoll(*r[10]);
            d.records = std::stoll(*r[11]);
            earlier.push_back(std::move(d));
        }
        // Kept for add_row and finish_delivery, which name this table's columns and write its name
        // into batches.
        table_ = table;
        return true;
    }

    bool line_chain_at(long long batch, long long line, std::optional<std::uint64_t>& digest) override {
        digest.reset();
        const auto v = db_->value("SELECT encode(substring(chain FROM $2::int * 8 - 7 FOR 8), 'hex') FROM " +
                                      pg::qualified(*db_, options_.schema, "batch_lines") + " WHERE batch = $1",
                                  {std::to_string(batch), std::to_string(line)});
        // No value with no error means the batch has no batch_lines row, which is an answer with
        // no digest rather than a failure.
        if (!v) return db_->error().empty() || lost();
        // 16 hex digits for 8 bytes, little endian, whatever the server's
        // bytea_output setting.
        if (v->size() != 16 || line < 1) return true;
        std::uint64_t value = 0;
        // Reads from the last byte to the first, so the last pair of digits becomes the most
        // significant byte; "0100000000000000" gives 1.
        for (int byte = 7; byte >= 0; --byte)
            value = (value << 8) | std::stoull(v->substr(2 * static_cast<std::size_t>(byte), 2), nullptr, 16);
        digest = value;
        return true;
    }

    bool add_batch(const NewBatch& batch, long long& id) override {
        // The id comes from the identity column now, so that each row can
        // name it; the batches row itself goes in when its records are
        // counted (a role that may only insert cannot set them later), in
        // the same transaction as the rows.
        if (!db_->exec("SAVEPOINT batch_id")) return lost();
        const auto v = db_->value("INSERT INTO " + batches_ +
                                  " (data_table, terminal, terminal_known, kind, file, size, sha256, delivery_id, "
                                  "received_at, records, first_byte, lines) VALUES ('', '', '', '', '', 0, '', '', "
                                  "now(), 0, 0, 0) RETURNING id");
        if (!v) return lost();
        if (!db_->exec("ROLLBACK TO SAVEPOINT batch_id; RELEASE SAVEPOINT batch_id")) return lost();
        id = std::stoll(*v);
        batchId_ = *v;
        batch_ = batch;
        const auto at = pg_timestamp(batch.receivedAt);
        // A receipt time that pg_timestamp cannot turn into a timestamp abandons the whole
        // delivery.
        if (!at) {
            abandon_delivery();
            return fail("the time of receipt \"" + batch.receivedAt + "\" is not a UTC time such as 2026-12-13T14:05:09Z");
        }
        // What every row of the batch ends with but its line and what it
        // keeps as text: made once.
        batchField_.clear();
        // Two separate pieces because each row puts its own line number between them.
        copy_binary_int64(batchField_, id);
        copy_binary_text(batchField_, batch.file);
        terminalAndTime_.clear();
        copy_binary_text(terminalAndTime_, batch.terminal);
        copy_binary_int64(terminalAndTime_, *at);
        return true;
    }

    bool add_row(const std::vector<std::string>& values, long long line) override {
        if (!copying_) {
            // The column list names the table's columns, then those of kRowColumns, and it closes
            // at stored_as_text, which is taken as the last of them.
            std::string sql = "COPY " + pg::qualified(*db_, options_.schema, pg::table_name(table_.name)) + " (";
            for (const TableColumn& c : table_.columns) sql += db_->quote_name(c.name) + ", ";
            for (const auto& [name, type] : pg::kRowColumns)
                sql += db_->quote_name(name) + (std::string(name) == "stored_as_text" ? ") FROM STDIN (FORMAT binary)" : ", ");
            if (!db_->copy_begin(sql)) return lost();
            copying_ = true;
            // The buffer is reserved a little beyond the flush size, so one row that passes the
            // limit rarely makes it grow.
            rows_.reserve(kFlushBytes + 4096);
            copy_binary_header(rows_);
        }
        // The field count of each tuple must equal the number of columns named in the COPY.
        copy_binary_tuple(rows_, static_cast<int>(table_.columns.size() + pg::kRowColumns.size()));
        std::string asText;
        for (std::size_t i = 0; i < table_.columns.size(); ++i) {
            // Trailing values the terminal did not send count as empty: an empty text for text
            // columns and NULL for typed ones.
            const std::string& v = i < values.size() ? values[i] : empty_;
            const ColumnKind kind = table_.columns[i].kind;
            // Text columns take the value unchanged, so an empty value is stored as an empty
            // string, not NULL.
            if (kind == ColumnKind::text) {
                copy_binary_text(rows_, v);
            } else if (v.empty()) {
                copy_binary_null(rows_);
            } else if (!fits_column(kind, v)) {
                // Kept as the terminal stored it, where the typed column
                // cannot hold it.
                copy_binary_null(rows_);
                // Collects a JSON object of the values a typed column refused; a value x in a
                // column qty that fits_column rejects gives {"qty": "x"}.
                asText += asText.empty() ? "{" : ", ";
                append_json_string(asText, table_.columns[i].name);
                asText += ": ";
                append_json_string(asText, v);
            } else if (kind == ColumnKind::number) {
                copy_binary_numeric(rows_, v);
            } else if (kind == ColumnKind::date) {
                copy_binary_date(rows_, v);
            } else {
                copy_binary_time(rows_, v);
            }
        }
        // The fields after the record columns are the batch id, file, line, terminal, time and
        // stored_as_text, and this order must match the column list of the COPY.
        rows_ += batchField_;
        copy_binary_int64(rows_, line);
        rows_ += terminalAndTime_;
        if (asText.empty()) {
            copy_binary_null(rows_);
        } else {
            asText += '}';
            copy_binary_jsonb(rows_, asText);
        }
        // A piece is sent once it reaches kFlushBytes, so pieces run to about 32 KiB plus at most
        // one row.
        if (rows_.size() >= kFlushBytes) {
            if (!db_->copy_put(rows_)) return lost();
            rows_.clear();
        }
        return true;
    }

    bool finish_delivery(long long records) override {
        if (copying_) {
            // The trailer closes the binary stream and goes out with the last rows still buffered.
            copy_binary_trailer(rows_);
            const bool ok = db_->copy_put(rows_) && db_->copy_end();
            rows_.clear();
            copying_ = false;
            if (!ok) return lost();
        }
        const NewBatch& b = batch_;
        // The batches row goes in only now, with its final count of records, and OVERRIDING SYSTEM
        // VALUE puts in the id reserved by add_batch, which the rows already carry. lines is the
        // length of the chain, and its bytes go as a binary parameter. COMMIT makes the rows, the
        // batch and its chain visible together.
        if (!db_->exec("INSERT INTO " + batches_ +
                           " (id, data_table, terminal, terminal_known, kind, file, size, mtime, sha256, delivery_id, "
                           "received_at, records, first_byte, lines) OVERRIDING SYSTEM VALUE VALUES ($1, $2, $3, $4, "
                           "$5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
                       {batchId_, table_.name, b.terminal, std::string(terminal_known_text(b.terminalKnown)),
                        std::string(batch_kind_text(b.kind)), b.file, std::to_string(b.size), optional_number(b.mtime),
                        b.sha256, b.deliveryId, b.receivedAt, std::to_string(records), std::to_string(b.firstByte),
                        std::to_string(b.chain.size())}) ||
            !db_->exec_with_bytes("INSERT INTO " + pg::qualified(*db_, options_.schema, "batch_lines") +
                                      " (batch, chain) VALUES ($1, $2::bytea)",
                                  {batchId_}, chain_bytes(b.chain)) ||
            !db_->exec("COMMIT"))
            return lost();
        inTransaction_ = false;
        batchId_.clear();
        return true;
    }

    void abandon_delivery() override {
        if (copying_) {
            // Ends an open COPY with an error, so the server drops its rows before the ROLLBACK.
            db_->copy_end_with_error("the delivery was abandoned");
            copying_ = false;
        }
        rows_.clear();
        if (inTransaction_) db_->exec("ROLLBACK");
        inTransaction_ = false;
    }

    bool terminals(std::vector<std::string>& out) override {
        out.clear();
        std::vector<PgConnection::Row> rows;
        // With no batches table yet, the answer is an empty list rather than an error.
        const auto present = db_->value("SELECT to_regclass($1) IS NOT NULL", {batches_});
        if (!present) return lost();
        if (*present != "t") return true;
        // COLLATE "C" sorts by bytes, whatever the database's collation.
        if (!db_->exec("SELECT terminal FROM " + batches_ + " WHERE terminal <> '' GROUP BY terminal ORDER BY terminal COLLATE \"C\"",
                       {}, &rows))
            return lost();
        for (const auto& r : rows) out.push_back(*r[0]);
        return true;
    }

    // The tables made and committed, nothing added.
    bool prepare(const DataTable& table) {
        std::vector<StoredDelivery> earlier;
        // An empty terminal and table scope take the table's lock exclusively while the tables are
        // made.
        if (!begin_delivery(table, "", DeliveryScope::table, earlier)) return false;
        if (!db_->exec("COMMIT")) return lost();
        inTransaction_ = false;
        return true;
    }

    bool check_open() {
        std::string why;
        // The schema name is checked before it goes into any qualified name.
        if (!valid_schema_name(options_.schema, why)) return fail(why);
        batches_ = pg::qualified(*db_, options_.schema, "batches");
        return true;
    }

private:
    // The rows go to libpq in pieces of this size. Small pieces keep the
    // server's socket from running dry: with 256 KiB ones the program sat
    // blocked until the socket had drained, then encoded the next piece
    // while the server ran out of rows, and a million records took a third
    // longer.
    static constexpr std::size_t kFlushBytes = 32 * 1024;

    // A failure of the server or the session, in words: the transaction is
    // gone with everything of this delivery.
    bool lost() {
        std::string why = db_->error();
        // 42501 is PostgreSQL's SQLSTATE for insufficient privilege.
        if (db_->sqlstate() == "42501") why += " (" + db_->user() + " lacks a right on the store's tables)";
        if (!db_->alive()) why += "; nothing of this delivery was stored";
        // Cleared first, so abandon_delivery does not try to end a COPY on a session that has just
        // failed and only rolls back.
        copying_ = false;
        abandon_delivery();
        return fail(why);
    }

    // Takes the transaction-level advisory locks of `scope`, always in the
    // same order (the table's, then the terminal's), so that two collectors
    // never wait for each other in a circle:
    //   table scope:    the table's lock, exclusive;
    //   terminal scope: the table's lock, shared (so that a whole delivery
    //                   of any terminal waits), then the lock of the table
    //                   and terminal, exclusive.
    // Waits for the other collector; says so after a second; gives up after
    // the patience with "locked".
    bool lock_deliveries(const std::string& table, const std::string& terminal, DeliveryScope scope) {
        // Locks once taken are held until the transaction ends, so tableHeld keeps a table lock
        // that was won and later tries only ask for the terminal's lock.
        const Clock::time_point start = Clock::now();
        bool told = false, tableHeld = false;
        const std::string store = "formwick store " + options_.schema;
        for (int attempt = 0;; ++attempt) {
            if (!tableHeld) {
                // The two-key lock is made from the hash of the store's text and the hash of the
                // table's name.
                const auto got = db_->value(scope == DeliveryScope::table
                                                ? "SELECT pg_try_advisory_xact_lock(hashtext($1), hashtext($2))"
                                                : "SELECT pg_try_advisory_xact_lock_shared(hashtext($1), hashtext($2))",
                                            {store, table});
                if (!got) return lost();
                tableHeld = *got == "t";
            }
            bool held = tableHeld;
            if (held && scope == DeliveryScope::terminal) {
                // One 64-bit key for the table and terminal: a lock space
                // apart from the two-key locks of tables.
                const auto got = db_->value("SELECT pg_try_advisory_xact_lock(hashtextextended($1, 0))",
                                            {store + '\n' + table + '\n' + terminal});
                if (!got) return lost();
                held = *got == "t";
            }
            if (held) {
                if (told) waiting("the other collector is done; adding now");
                return true;
            }
            const auto waited = Clock::now() - start;
            // Only for the messages: a patience of 5 minutes reads as 300 s.
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options_.patience).count();
            if (waited >= options_.patience) {
                abandon_delivery();
                return fail("the store's table \"" + table + "\" is locked: another collector has been adding to it for " +
                            std::to_string(seconds) + " s; nothing was added, try again later");
            }
            if (!told && waited >= std::chrono::seconds(1)) {
                told = true;
                waiting("another collector is adding to \"" + table + "\" on the server; waiting for it (up to " +
                        std::to_string(seconds) + " s)...");
            }
            // The first 10 tries come every 10 ms, about 100 ms in all, and after that every 50
            // ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 10 ? 10 : 50));
        }
    }

    std::unique_ptr<PgConnection> db_;
    PostgresStoreOptions options_;
    // Set by check_open and used by every query on batches.
    std::string batches_;
    bool inTransaction_ = false, copying_ = false;
    DataTable table_;
    NewBatch batch_;
    std::string batchId_, batchField_, terminalAndTime_, rows_;
    // Stands in for values missing from a row, so that add_row can take a reference to them.
    const std::string empty_;
};

} // namespace

std::unique_ptr<CollectionStore> open_postgres_store(const std::string& uri, std::string& error,
                                                     const PostgresStoreOptions& options) {
    auto db = PgConnection::open(uri, error);
    if (!db) return nullptr;
    auto store = std::make_unique<PostgresStore>(std::move(db), options);
    // A schema name that check_open rejects gives no store, and its message is passed on in error.
    if (!store->check_open()) {
        error = store->error();
        return nullptr;
    }
    return store;
}

bool prepare_postgres_store(const std::string& uri, const DataTable& table, std::string& error,
                            const PostgresStoreOptions& options) {
    auto db = PgConnection::open(uri, error);
    if (!db) return false;
    PostgresStore store(std::move(db), options);
    // The comma expression copies the store's message into error and returns false.
    if (!store.check_open() || !store.prepare(table)) return error = store.error(), false;
    return true;
}

} // namespace formwick
