#include "collect/sqlite_reader.h"

#include "collect/record_day.h"
#include "collect/sqlite_schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

namespace formwick {

namespace {

std::string sql_name(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string why(sqlite3* db, int code) {
    const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    switch (code & 0xFF) {
    case SQLITE_READONLY: return "the store is read-only (" + detail + ")";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the store is locked by another program (" + detail + ")";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "the store is damaged or is no collection store (" + detail + ")";
    case SQLITE_FULL: return "the disk is full (" + detail + ")";
    case SQLITE_CANTOPEN: return "the store cannot be opened (" + detail + ")";
    default: return detail;
    }
}

class Query {
public:
    Query(sqlite3* db, const std::string& sql) { prepared_ = rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr); }
    ~Query() { sqlite3_finalize(s_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    bool ok() const { return prepared_ == SQLITE_OK; }
    int code() const { return rc_; }
    void bind(int i, const std::string& v) { sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    void bind(int i, long long v) { sqlite3_bind_int64(s_, i, v); }
    // SQLITE_ROW, SQLITE_DONE or a failure.
    int step() { return rc_ = sqlite3_step(s_); }
    std::string text(int i) const {
        const unsigned char* t = sqlite3_column_text(s_, i);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
    }
    std::string_view view(int i) const {
        const unsigned char* t = sqlite3_column_text(s_, i);
        return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string_view();
    }
    long long integer(int i) const { return sqlite3_column_int64(s_, i); }
    bool done() const { return rc_ == SQLITE_DONE; }
    void reset() { sqlite3_reset(s_); }

private:
    sqlite3_stmt* s_ = nullptr;
    int prepared_ = SQLITE_OK;
    int rc_ = SQLITE_OK;
};

// formwick_day(date, received_at): a record's day, as record_day gives it,
// so the store filters rows by the day the report counts them on.
void day_function(sqlite3_context* context, int, sqlite3_value** args) {
    const auto* date = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const auto* received = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    const std::string day = record_day(date ? std::string_view(date) : std::string_view(), received ? received : "");
    sqlite3_result_text(context, day.data(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
}

// A LIKE pattern finding `text` anywhere, its own % _ and \ escaped by \.
std::string like_pattern(const std::string& text) {
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out + "%";
}

// The columns a data table has besides the record's own.
const std::set<std::string> kRowColumns = {"batch", "file", "line", "terminal", "received_at"};

class SqliteCollection final : public CollectionReader, public LookupStore {
public:
    SqliteCollection(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    ~SqliteCollection() override { sqlite3_close(db_); }

    std::string description() const override { return "SQLite file " + file_.string(); }

    bool check() {
        Query q(db_, "SELECT count(*) FROM sqlite_schema");
        if (!q.ok() || q.step() != SQLITE_ROW) return failed(q.code());
        return true;
    }

    bool data_tables(std::vector<StoredTable>& out) override {
        out.clear();
        if (has_table("labels")) {
            Query q(db_, "SELECT data_table, name, label, kind FROM labels ORDER BY data_table, position");
            if (!q.ok()) return failed(q.code());
            while (q.step() == SQLITE_ROW) {
                const std::string table = q.text(0);
                if (out.empty() || out.back().name != table) out.push_back({table, {}});
                out.back().columns.push_back({q.text(1), q.text(2), column_kind_named(q.text(3))});
            }
            return q.done() || failed(q.code());
        }
        // A store of the earlier format: the columns as the tables have them.
        if (!has_table("batches")) return true;
        std::vector<std::string> tables;
        {
            Query q(db_, "SELECT DISTINCT data_table FROM batches ORDER BY data_table");
            if (!q.ok()) return failed(q.code());
            while (q.step() == SQLITE_ROW) tables.push_back(q.text(0));
            if (!q.done()) return failed(q.code());
        }
        for (const std::string& table : tables) {
            StoredTable t{table, {}};
            for (const std::string& c : columns_of(table))
                if (!kRowColumns.count(c)) t.columns.push_back({c, c, ColumnKind::text});
            out.push_back(std::move(t));
        }
        return true;
    }

    bool deliveries(std::vector<DeliveryRow>& out) override {
        out.clear();
        if (!has_table("batches")) return true;
        const std::vector<std::string> columns = columns_of("batches");
        const bool kinds = std::find(columns.begin(), columns.end(), "kind") != columns.end();
        Query q(db_, std::string("SELECT id, data_table, terminal, ") + (kinds ? "kind" : "'new'") +
                         ", file, received_at, records FROM batches ORDER BY id");
        if (!q.ok()) return failed(q.code());
        while (q.step() == SQLITE_ROW)
            out.push_back({q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.integer(6)});
        return q.done() || failed(q.code());
    }

    bool scan_rows(const std::string& table, const std::vector<std::string>& wanted, const StoredRowCallback& row) override {
        const std::vector<std::string> present = columns_of(table);
        if (present.empty()) return CollectionReader::fail("the store has no table " + sql_name(table));
        std::string sql = "SELECT ";
        for (const std::string& c : wanted) {
            if (std::find(present.begin(), present.end(), c) == present.end())
                return CollectionReader::fail("the store's table " + sql_name(table) + " has no column " + sql_name(c));
            sql += sql_name(c) + ", ";
        }
        const bool batches = std::find(present.begin(), present.end(), "batch") != present.end();
        sql += std::string(batches ? "batch" : "0") + ", terminal, received_at FROM " + sql_name(table) + " ORDER BY rowid";
        Query q(db_, sql);
        if (!q.ok()) return failed(q.code());
        const int n = static_cast<int>(wanted.size());
        std::vector<std::string> values(wanted.size());
        while (q.step() == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)].assign(q.view(i));
            if (!row(values, RowOrigin{q.integer(n), q.view(n + 1), q.view(n + 2)})) return true;
        }
        return q.done() || failed(q.code());
    }

    bool row_ids(const std::string& table, const std::vector<TableColumn>& columns, const RowFilter& filter,
                 const RowOrder& order, std::vector<long long>& ids) override {
        ids.clear();
        if (!has_columns(table, columns)) return false;
        std::vector<std::string> binds;
        const std::string where = row_filter(columns, filter, binds);
        std::string sql = "SELECT rowid FROM " + sql_name(table) + where + " ORDER BY ";
        const char* direction = order.descending ? " DESC" : "";
        // Ties stay in the order added.
        if (order.column >= 0 && order.column < static_cast<int>(columns.size()))
            sql += sql_name(columns[static_cast<std::size_t>(order.column)].name) + direction + ", rowid";
        else
            sql += std::string("rowid") + direction;
        Query q(db_, sql);
        if (!q.ok()) return failed(q.code());
        for (std::size_t i = 0; i < binds.size(); ++i) q.bind(static_cast<int>(i + 1), binds[i]);
        while (q.step() == SQLITE_ROW) ids.push_back(q.integer(0));
        return q.done() || failed(q.code());
    }

    bool rows_by_id(const std::string& table, const std::vector<TableColumn>& columns, const std::vector<long long>& ids,
                    std::vector<ShownRow>& out) override {
        out.clear();
        if (!has_columns(table, columns)) return false;
        std::string sql = "SELECT ";
        for (const TableColumn& c : columns) sql += sql_name(c.name) + ", ";
        Query q(db_, sql + "terminal, received_at FROM " + sql_name(table) + " WHERE rowid = ?1");
        if (!q.ok()) return failed(q.code());
        const int n = static_cast<int>(columns.size());
        for (long long id : ids) {
            q.reset();
            q.bind(1, id);
            ShownRow row{id, {}, {}, {}};
            if (q.step() == SQLITE_ROW) {
                for (int i = 0; i < n; ++i) row.values.emplace_back(q.view(i));
                row.terminal = q.text(n);
                row.receivedAt = q.text(n + 1);
            } else if (q.done()) {
                row.values.assign(columns.size(), std::string()); // gone since the ids were read
            } else {
                return failed(q.code());
            }
            out.push_back(std::move(row));
        }
        return true;
    }

    bool row_days(const std::string& table, const std::vector<TableColumn>& columns, std::vector<std::string>& out) override {
        out.clear();
        if (!has_columns(table, columns)) return false;
        const int date = record_date_column(columns);
        // Without a date column a row's day is its delivery's: the few
        // deliveries say every day there is.
        Query q(db_, date < 0 ? "SELECT DISTINCT formwick_day(NULL, received_at) FROM batches WHERE data_table = ?1 ORDER BY 1"
                              : "SELECT DISTINCT formwick_day(" + sql_name(columns[static_cast<std::size_t>(date)].name) +
                                    ", received_at) FROM " + sql_name(table) + " ORDER BY 1");
        if (!q.ok()) return failed(q.code());
        if (date < 0) q.bind(1, table);
        while (q.step() == SQLITE_ROW) out.push_back(q.text(0));
        return q.done() || failed(q.code());
    }

    bool lookups(std::vector<StoredLookup>& out) override {
        out.clear();
        if (!has_table("lookup_labels")) return true;
        Query q(db_, "SELECT lookup_table, name, label, kind, is_key FROM lookup_labels ORDER BY lookup_table, position");
        if (!q.ok()) return failed(q.code());
        while (q.step() == SQLITE_ROW) {
            const std::string table = q.text(0);
            if (out.empty() || out.back().table != table) out.push_back({table, {}, 0});
            if (q.integer(4)) out.back().keyColumn = out.back().columns.size();
            out.back().columns.push_back({q.text(1), q.text(2), column_kind_named(q.text(3))});
        }
        return q.done() || failed(q.code());
    }

    bool lookup_versions(const std::string& table, std::vector<LookupVersion>& out) override {
        out.clear();
        if (!has_table("lookup_versions")) return true;
        Query q(db_, "SELECT id, file, sha256, stored_at, records FROM lookup_versions WHERE lookup_table = ?1 ORDER BY id");
        if (!q.ok()) return failed(q.code());
        q.bind(1, table);
        while (q.step() == SQLITE_ROW) out.push_back({q.integer(0), q.text(1), q.text(2), q.text(3), q.integer(4)});
        return q.done() || failed(q.code());
    }

    bool scan_lookup(const std::string& table, long long version,
                     const std::function<bool(const std::vector<std::string>&)>& row) override {
        std::vector<std::string> names;
        for (const std::string& c : columns_of(table))
            if (c != "version") names.push_back(c);
        if (names.empty()) return CollectionReader::fail("the store has no lookup table " + sql_name(table));
        std::string sql = "SELECT ";
        for (std::size_t i = 0; i < names.size(); ++i) sql += std::string(i ? ", " : "") + sql_name(names[i]);
        Query q(db_, sql + " FROM " + sql_name(table) + " WHERE version = ?1 ORDER BY rowid");
        if (!q.ok()) return failed(q.code());
        q.bind(1, version);
        std::vector<std::string> values(names.size());
        while (q.step() == SQLITE_ROW) {
            for (std::size_t i = 0; i < names.size(); ++i) values[i] = q.text(static_cast<int>(i));
            if (!row(values)) return true;
        }
        return q.done() || failed(q.code());
    }

    bool add_lookup(const StoredLookup& lookup, const std::vector<std::vector<std::string>>& rows, const std::string& file,
                    const std::string& sha256, const std::string& storedAt, long long& version, bool& added) override {
        added = false;
        if (!exec("BEGIN IMMEDIATE")) return false;
        const bool ok = add_lookup_inside(lookup, rows, file, sha256, storedAt, version, added);
        if (ok && exec("COMMIT")) return true;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        added = false;
        return false;
    }

private:
    bool failed(int code) {
        const std::string text = why(db_, code);
        CollectionReader::fail(text);
        LookupStore::fail(text);
        return false;
    }

    bool exec(const std::string& sql) {
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || failed(rc);
    }

    bool has_table(const std::string& name) {
        Query q(db_, "SELECT 1 FROM sqlite_schema WHERE name = ?1");
        q.bind(1, name);
        return q.ok() && q.step() == SQLITE_ROW;
    }

    // The WHERE clause of `filter` over `columns`, its texts to bind in order.
    static std::string row_filter(const std::vector<TableColumn>& columns, const RowFilter& filter,
                                  std::vector<std::string>& binds) {
        std::vector<std::string> parts;
        if (!filter.terminal.empty()) {
            binds.push_back(filter.terminal);
            parts.push_back("terminal = ?" + std::to_string(binds.size()));
        }
        if (!filter.day.empty()) {
            const int date = record_date_column(columns);
            binds.push_back(filter.day);
            parts.push_back("formwick_day(" +
                            (date < 0 ? std::string("NULL") : sql_name(columns[static_cast<std::size_t>(date)].name)) +
                            ", received_at) = ?" + std::to_string(binds.size()));
        }
        if (!filter.text.empty() && !columns.empty()) {
            binds.push_back(like_pattern(filter.text));
            std::string any;
            for (const TableColumn& c : columns)
                any += (any.empty() ? "" : " OR ") + sql_name(c.name) + " LIKE ?" + std::to_string(binds.size()) + " ESCAPE '\\'";
            parts.push_back("(" + any + ")");
        }
        std::string where;
        for (const std::string& p : parts) where += (where.empty() ? " WHERE " : " AND ") + p;
        return where;
    }

    bool has_columns(const std::string& table, const std::vector<TableColumn>& columns) {
        const std::vector<std::string> present = columns_of(table);
        if (present.empty()) return CollectionReader::fail("the store has no table " + sql_name(table));
        for (const TableColumn& c : columns)
            if (std::find(present.begin(), present.end(), c.name) == present.end())
                return CollectionReader::fail("the store's table " + sql_name(table) + " has no column " + sql_name(c.name));
        return true;
    }

    std::vector<std::string> columns_of(const std::string& table) {
        std::vector<std::string> out;
        Query q(db_, "SELECT name FROM pragma_table_info(?1)");
        q.bind(1, table);
        while (q.ok() && q.step() == SQLITE_ROW) out.push_back(q.text(0));
        return out;
    }

    bool add_lookup_inside(const StoredLookup& lookup, const std::vector<std::vector<std::string>>& rows,
                           const std::string& file, const std::string& sha256, const std::string& storedAt,
                           long long& version, bool& added) {
        // A lookup stored first makes the file a collection store, so the
        // deliveries that follow go into it.
        std::string error;
        if (!sqlite::ensure_store_tables(db_, error)) return LookupStore::fail(error);
        if (!exec("CREATE TABLE IF NOT EXISTS lookup_versions (id INTEGER PRIMARY KEY, lookup_table TEXT NOT NULL, "
                  "file TEXT NOT NULL, sha256 TEXT NOT NULL, stored_at TEXT NOT NULL, records INTEGER NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS lookup_labels (lookup_table TEXT NOT NULL, position INTEGER NOT NULL, "
                  "name TEXT NOT NULL, label TEXT NOT NULL, kind TEXT NOT NULL, is_key INTEGER NOT NULL, "
                  "PRIMARY KEY (lookup_table, position))"))
            return false;
        {
            Query q(db_, "SELECT id, sha256 FROM lookup_versions WHERE lookup_table = ?1 ORDER BY id DESC LIMIT 1");
            if (!q.ok()) return failed(q.code());
            q.bind(1, lookup.table);
            if (q.step() == SQLITE_ROW && q.text(1) == sha256) {
                version = q.integer(0);
                return true; // the latest version already is this file
            }
        }
        // The table, or the columns it lacks (a lookup given more fields since).
        std::vector<std::string> present = columns_of(lookup.table);
        if (present.empty()) {
            std::string sql = "CREATE TABLE " + sql_name(lookup.table) + " (";
            for (const TableColumn& c : lookup.columns) sql += sql_name(c.name) + " TEXT, ";
            if (!exec(sql + "version INTEGER NOT NULL REFERENCES lookup_versions (id))")) return false;
            if (!exec("CREATE INDEX " + sql_name(lookup.table + "_by_version") + " ON " + sql_name(lookup.table) + " (version)"))
                return false;
        } else {
            for (const TableColumn& c : lookup.columns)
                if (std::find(present.begin(), present.end(), c.name) == present.end() &&
                    !exec("ALTER TABLE " + sql_name(lookup.table) + " ADD COLUMN " + sql_name(c.name) + " TEXT"))
                    return false;
        }
        {
            Query del(db_, "DELETE FROM lookup_labels WHERE lookup_table = ?1");
            del.bind(1, lookup.table);
            if (!del.ok() || del.step() != SQLITE_DONE) return failed(del.code());
            for (std::size_t i = 0; i < lookup.columns.size(); ++i) {
                Query q(db_, "INSERT INTO lookup_labels VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
                q.bind(1, lookup.table);
                q.bind(2, static_cast<long long>(i));
                q.bind(3, lookup.columns[i].name);
                q.bind(4, lookup.columns[i].label);
                q.bind(5, std::string(column_kind_text(lookup.columns[i].kind)));
                q.bind(6, static_cast<long long>(i == lookup.keyColumn));
                if (!q.ok() || q.step() != SQLITE_DONE) return failed(q.code());
            }
        }
        {
            Query q(db_, "INSERT INTO lookup_versions (lookup_table, file, sha256, stored_at, records) VALUES (?1, ?2, ?3, ?4, ?5)");
            q.bind(1, lookup.table);
            q.bind(2, file);
            q.bind(3, sha256);
            q.bind(4, storedAt);
            q.bind(5, static_cast<long long>(rows.size()));
            if (!q.ok() || q.step() != SQLITE_DONE) return failed(q.code());
            version = sqlite3_last_insert_rowid(db_);
        }
        std::string sql = "INSERT INTO " + sql_name(lookup.table) + " (";
        for (const TableColumn& c : lookup.columns) sql += sql_name(c.name) + ", ";
        sql += "version) VALUES (";
        for (std::size_t i = 0; i <= lookup.columns.size(); ++i) sql += i ? ", ?" : "?";
        sqlite3_stmt* s = nullptr;
        // The rows go in through one prepared statement, reset per row.
        if (sqlite3_prepare_v2(db_, (sql + ")").c_str(), -1, &s, nullptr) != SQLITE_OK) return failed(SQLITE_ERROR);
        const int n = static_cast<int>(lookup.columns.size());
        for (const std::vector<std::string>& r : rows) {
            for (int i = 0; i < n; ++i) {
                const std::string& v = static_cast<std::size_t>(i) < r.size() ? r[static_cast<std::size_t>(i)] : std::string();
                sqlite3_bind_text(s, i + 1, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_int64(s, n + 1, version);
            const int rc = sqlite3_step(s);
            sqlite3_reset(s);
            if (rc != SQLITE_DONE) {
                sqlite3_finalize(s);
                return failed(rc);
            }
        }
        sqlite3_finalize(s);
        added = true;
        return true;
    }

    sqlite3* db_;
    std::filesystem::path file_;
};

std::unique_ptr<SqliteCollection> open(const std::filesystem::path& file, int flags, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + " is a folder, not a collection store";
        return nullptr;
    }
    if (!(flags & SQLITE_OPEN_CREATE) && !std::filesystem::exists(file, ec)) {
        error = file.string() + ": no such store";
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = file.string() + ": " + why(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 10000);
    sqlite3_create_function(db, "formwick_day", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, day_function, nullptr, nullptr);
    auto store = std::make_unique<SqliteCollection>(db, file);
    if (!store->check()) {
        error = file.string() + ": " + store->CollectionReader::error();
        return nullptr;
    }
    return store;
}

} // namespace

std::unique_ptr<CollectionReader> open_sqlite_reader(const std::filesystem::path& file, std::string& error) {
    return open(file, SQLITE_OPEN_READONLY, error);
}

std::unique_ptr<LookupStore> open_sqlite_lookup_store(const std::filesystem::path& file, std::string& error) {
    return open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

} // namespace formwick
