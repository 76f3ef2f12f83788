#include "collect/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>

namespace formwick {

namespace {

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// What a failure means to the person adding files.
std::string failure_text(sqlite3* db, int code) {
    const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    switch (code & 0xFF) {
    case SQLITE_READONLY: return "the store is read-only (" + detail + ")";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the store is locked by another program; try again when it is closed (" + detail + ")";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "the store is damaged or is no collection store (" + detail + ")";
    case SQLITE_FULL: return "the disk is full (" + detail + ")";
    case SQLITE_IOERR: return "the store cannot be read or written (" + detail + ")";
    case SQLITE_CANTOPEN: return "the store cannot be opened (" + detail + ")";
    default: return detail;
    }
}

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql, int& rc) { rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

class SqliteStore final : public CollectionStore {
public:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    ~SqliteStore() override {
        abandon_file();
        sqlite3_close(db_);
    }

    bool check_open() {
        if (sqlite3_db_readonly(db_, "main") == 1) return failed(SQLITE_READONLY);
        // A damaged or foreign file shows on the first read of its schema.
        return exec("SELECT count(*) FROM sqlite_schema");
    }

    bool earlier_batches(const std::string& table, const std::string& terminal, std::vector<EarlierBatch>& out) override {
        out.clear();
        int rc = 0;
        Statement st(db_, "SELECT size, sha256 FROM batches WHERE data_table = ?1 AND terminal = ?2 ORDER BY size DESC", rc);
        if (rc != SQLITE_OK) {
            // A store without a batches table has no earlier files.
            return std::string(sqlite3_errmsg(db_)).find("no such table") != std::string::npos || failed(rc);
        }
        sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.get(), 2, terminal.c_str(), -1, SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            out.push_back({sqlite3_column_int64(st.get(), 0), reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))});
        return rc == SQLITE_DONE || failed(rc);
    }

    bool begin_file(const BatchInfo& batch, const std::vector<std::string>& columns) override {
        if (!exec("BEGIN IMMEDIATE")) return false;
        inTransaction_ = true;
        std::vector<std::string> all = columns;
        all.insert(all.end(), {"file", "line", "terminal", "received_at"});
        if (!exec("CREATE TABLE IF NOT EXISTS batches (id INTEGER PRIMARY KEY, data_table TEXT NOT NULL, file TEXT NOT "
                  "NULL, terminal TEXT NOT NULL, sha256 TEXT NOT NULL, size INTEGER NOT NULL, first_byte INTEGER NOT "
                  "NULL, records INTEGER NOT NULL, received_at TEXT NOT NULL)") ||
            !table_ready(batch.table, all)) {
            abandon_file();
            return false;
        }
        std::string sql = "INSERT INTO " + quoted(batch.table) + " VALUES (";
        for (std::size_t i = 0; i < all.size(); ++i) sql += i ? ",?" : "?";
        sql += ")";
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &insert_, nullptr);
        if (rc != SQLITE_OK) {
            failed(rc);
            abandon_file();
            return false;
        }
        valueCount_ = static_cast<int>(columns.size());
        terminal_ = batch.terminal;
        receivedAt_ = batch.receivedAt;
        return true;
    }

    bool add_row(const std::vector<std::string>& values, const std::string& file, long long line) override {
        int n = 1;
        for (int i = 0; i < valueCount_; ++i, ++n) {
            const std::string& v = i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : empty_;
            sqlite3_bind_text(insert_, n, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
        sqlite3_bind_text(insert_, n++, file.data(), static_cast<int>(file.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert_, n++, line);
        sqlite3_bind_text(insert_, n++, terminal_.data(), static_cast<int>(terminal_.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, n, receivedAt_.data(), static_cast<int>(receivedAt_.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        return rc == SQLITE_DONE || failed(rc);
    }

    bool finish_file(const BatchInfo& batch) override {
        int rc = 0;
        {
            Statement st(db_,
                         "INSERT INTO batches (data_table, file, terminal, sha256, size, first_byte, records, "
                         "received_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                         rc);
            if (rc == SQLITE_OK) {
                sqlite3_bind_text(st.get(), 1, batch.table.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st.get(), 2, batch.file.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st.get(), 3, batch.terminal.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st.get(), 4, batch.sha256.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(st.get(), 5, batch.size);
                sqlite3_bind_int64(st.get(), 6, batch.firstByte);
                sqlite3_bind_int64(st.get(), 7, batch.records);
                sqlite3_bind_text(st.get(), 8, batch.receivedAt.c_str(), -1, SQLITE_TRANSIENT);
                rc = sqlite3_step(st.get());
            }
        }
        if (rc != SQLITE_DONE) {
            failed(rc);
            abandon_file();
            return false;
        }
        sqlite3_finalize(insert_);
        insert_ = nullptr;
        if (!exec("COMMIT")) {
            abandon_file();
            return false;
        }
        inTransaction_ = false;
        return true;
    }

    void abandon_file() override {
        sqlite3_finalize(insert_);
        insert_ = nullptr;
        if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
    }

private:
    bool failed(int code) { return fail(failure_text(db_, code)); }

    bool exec(const char* sql) {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || failed(rc);
    }

    // Creates the table, or checks that the one there has these columns in
    // this order.
    bool table_ready(const std::string& table, const std::vector<std::string>& columns) {
        int rc = 0;
        std::vector<std::string> present;
        {
            Statement st(db_, "SELECT name FROM pragma_table_info(?1)", rc);
            if (rc != SQLITE_OK) return failed(rc);
            sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
                present.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
            if (rc != SQLITE_DONE) return failed(rc);
        }
        if (present.empty()) {
            std::string sql = "CREATE TABLE " + quoted(table) + " (";
            for (std::size_t i = 0; i < columns.size(); ++i)
                sql += (i ? ", " : "") + quoted(columns[i]) + (columns[i] == "line" ? " INTEGER" : " TEXT");
            return exec((sql + ")").c_str());
        }
        if (present == columns) return true;
        auto missing_from = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
            std::string out;
            for (const std::string& c : a)
                if (std::find(b.begin(), b.end(), c) == b.end()) out += (out.empty() ? "" : ", ") + quoted(c);
            return out;
        };
        const std::string onlyStore = missing_from(present, columns), onlyDefinition = missing_from(columns, present);
        std::string why = "the store's table " + quoted(table) + " has another layout than the definition's data file";
        if (!onlyStore.empty()) why += "; only in the store: " + onlyStore;
        if (!onlyDefinition.empty()) why += "; only in the definition: " + onlyDefinition;
        if (onlyStore.empty() && onlyDefinition.empty()) why += ": the same columns in another order";
        return fail(why + ". Nothing was added; collect into a new store, or change the Data page back.");
    }

    sqlite3* db_;
    sqlite3_stmt* insert_ = nullptr;
    bool inTransaction_ = false;
    int valueCount_ = 0;
    std::string terminal_, receivedAt_;
    const std::string empty_;
};

} // namespace

std::unique_ptr<CollectionStore> open_sqlite_store(const std::filesystem::path& file, std::string& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = failure_text(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    // A file of a million records fills many pages in its one transaction: a
    // cache of 16 MiB keeps them from spilling to the disk half-way.
    sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    auto store = std::make_unique<SqliteStore>(db);
    if (!store->check_open()) {
        error = store->error();
        return nullptr;
    }
    return store;
}

} // namespace formwick
