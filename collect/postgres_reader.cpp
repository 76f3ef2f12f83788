/*
 * Reads a collection store kept in a PostgreSQL schema through the CollectionReader interface.
 * Queries for labels, batches, lookup labels and lookup versions go through rows_of, which first
 * checks that the table exists and returns no rows when it does not. Row scans build a SELECT from
 * the columns actually present and stream it through through_cursor, which fetches kFetchRows rows
 * at a time in a read-only transaction. Timestamps are formatted by to_char with kUtcText, and
 * typed values are cast to text. open_postgres_reader sets DateStyle before any of this runs.
 */
#include "collect/postgres_reader.h"

#include "collect/pg_connection.h"
#include "collect/postgres_schema.h"
#include "collect/server_address.h"

#include <algorithm>

namespace formwick {

namespace {

// Rows fetched from a cursor at once.
constexpr int kFetchRows = 20000;

// Wrapped in single quotes so it can be joined into SQL as a literal. The double-quoted T and Z
// are printed as they stand, so 2026-12-13 14:05:09 renders as "2026-12-13T14:05:09Z".
constexpr const char* kUtcText = "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'";

class PostgresReader final : public CollectionReader {
public:
    PostgresReader(std::unique_ptr<PgConnection> db, std::string uri, std::string schema)
        : db_(std::move(db)), uri_(std::move(uri)), schema_(std::move(schema)) {}

    std::string description() const override {
        return "PostgreSQL server " + without_password(uri_) + ", schema " + schema_;
    }

    // Rows arrive sorted by data_table and then position. A new StoredTable starts whenever the
    // table name changes, and its columns keep position order.
    bool data_tables(std::vector<StoredTable>& out) override {
        out.clear();
        std::vector<PgConnection::Row> rows;
        if (!rows_of("labels", "SELECT data_table, name, label, kind FROM " + name("labels") + " ORDER BY data_table, position",
                     {}, rows))
            return false;
        for (const auto& r : rows) {
            if (out.empty() || out.back().name != *r[0]) out.push_back({*r[0], {}});
            out.back().columns.push_back({*r[1], *r[2], column_kind_named(*r[3])});
        }
        return true;
    }

    bool deliveries(std::vector<DeliveryRow>& out) override {
        out.clear();
        std::vector<PgConnection::Row> rows;
        // Deliveries come back in batch id order; id and records are parsed with stoll.
        if (!rows_of("batches", std::string("SELECT id, data_table, terminal, kind, file, to_char(received_at, ") + kUtcText +
                                    "), records FROM " + name("batches") + " ORDER BY id",
                     {}, rows))
            return false;
        for (const auto& r : rows)
            out.push_back({std::stoll(*r[0]), *r[1], *r[2], *r[3], *r[4], *r[5], std::stoll(*r[6])});
        return true;
    }

    // Every wanted column is checked before the SELECT is built, so a missing one is reported by
    // name rather than as a server error.
    bool scan_rows(const std::string& table, const std::vector<std::string>& wanted, const StoredRowCallback& row) override {
        const std::string physical = pg::table_name(table);
        std::vector<std::string> present;
        if (!columns_of(physical, present)) return false;
        if (present.empty()) return fail("the store has no table " + db_->quote_name(table));
        std::string select = "SELECT ";
        const bool asText = std::find(present.begin(), present.end(), "stored_as_text") != present.end();
        for (const std::string& c : wanted) {
            if (std::find(present.begin(), present.end(), c) == present.end())
                return fail("the store's table " + db_->quote_name(table) + " has no column " + db_->quote_name(c));
            // A value the typed column could not hold is kept as text beside it.
            const std::string column = db_->quote_name(c) + "::text";
            // Where the table has stored_as_text, a NULL typed value falls back to the JSON text
            // kept under the column's name. For example, a NULL number column `amount` with
            // {"amount":"12a"} reads back as "12a".
            select += asText ? "coalesce(" + column + ", stored_as_text ->> " + literal(c) + "), " : column + ", ";
        }
        // The three origin columns follow the wanted ones, so r[n], r[n+1] and r[n+2] hold batch,
        // terminal and received time.
        select += std::string("batch, terminal, to_char(received_at, ") + kUtcText + ") FROM " + name(physical) +
                  " ORDER BY batch, line";
        const std::size_t n = wanted.size();
        std::vector<std::string> values(n);
        return through_cursor(select, [&](const PgConnection::Row& r) {
            // SQL NULL becomes the empty string. `values` is reused for every row and is
            // overwritten in full each time.
            for (std::size_t i = 0; i < n; ++i) values[i] = r[i] ? *r[i] : std::string();
            // The callback's false return is passed on, which stops the cursor loop.
            return row(values, RowOrigin{std::stoll(*r[n]), *r[n + 1], *r[n + 2]});
        });
    }

    bool lookups(std::vector<StoredLookup>& out) override {
        out.clear();
        std::vector<PgConnection::Row> rows;
        if (!rows_of("lookup_labels", "SELECT lookup_table, name, label, kind, is_key FROM " + name("lookup_labels") +
                                          " ORDER BY lookup_table, position",
                     {}, rows))
            return false;
        for (const auto& r : rows) {
            // keyColumn starts at 0 and is set to the index of the column marked is_key; with no
            // key marked it stays 0.
            if (out.empty() || out.back().table != *r[0]) out.push_back({*r[0], {}, 0});
            // The index is taken before the push, so it is the position of the column being added.
            if (*r[4] == "t") out.back().keyColumn = out.back().columns.size();
            out.back().columns.push_back({*r[1], *r[2], column_kind_named(*r[3])});
        }
        return true;
    }

    bool lookup_versions(const std::string& table, std::vector<LookupVersion>& out) override {
        out.clear();
        std::vector<PgConnection::Row> rows;
        if (!rows_of("lookup_versions", std::string("SELECT id, file, sha256, to_char(stored_at, ") + kUtcText +
                                            "), records FROM " + name("lookup_versions") +
                                            " WHERE lookup_table = $1 ORDER BY id",
                     {table}, rows))
            return false;
        // Versions come back oldest first, in id order.
        for (const auto& r : rows) out.push_back({std::stoll(*r[0]), *r[1], *r[2], *r[3], std::stoll(*r[4])});
        return true;
    }

    bool scan_lookup(const std::string& table, long long version,
                     const std::function<bool(const std::vector<std::string>&)>& row) override {
        const std::string physical = pg::table_name(table);
        std::vector<std::string> present, fields;
        if (!columns_of(physical, present)) return false;
        // id and version are bookkeeping columns. Every other column is a field, in attnum order,
        // so columns added later come last.
        for (const std::string& c : present)
            if (c != "version" && c != "id") fields.push_back(c);
        // A missing table yields no columns at all, which lands here.
        if (fields.empty()) return fail("the store has no lookup table " + db_->quote_name(table));
        std::string select = "SELECT ";
        for (std::size_t i = 0; i < fields.size(); ++i) select += (i ? ", " : "") + db_->quote_name(fields[i]);
        // version is a number and is written into the SQL directly. Rows come back in id order,
        // which is the order COPY inserted them.
        select += " FROM " + name(physical) + " WHERE version = " + std::to_string(version) + " ORDER BY id";
        std::vector<std::string> values(fields.size());
        return through_cursor(select, [&](const PgConnection::Row& r) {
            for (std::size_t i = 0; i < values.size(); ++i) values[i] = r[i] ? *r[i] : std::string();
            return row(values);
        });
    }

private:
    // Takes the connection's last error and passes it through pg_clean_message with the URI.
    bool failed() { return fail(pg_clean_message(db_->error(), uri_)); }

    std::string name(const std::string& table) const { return pg::qualified(*db_, schema_, table); }

    // A text literal for SQL; names of columns hold no quote the server
    // would read otherwise, but they are quoted all the same.
    static std::string literal(const std::string& text) {
        std::string out = "'";
        // Doubles each single quote: O'Brien becomes 'O''Brien'.
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }

    // The rows of `sql`, none when the store has no `table` (yet).
    bool rows_of(const char* table, const std::string& sql, const PgConnection::Row& params,
                 std::vector<PgConnection::Row>& rows) {
        rows.clear();
        const auto there = db_->value("SELECT to_regclass(format('%I.%I', $1::text, $2::text)) IS NOT NULL",
                                      {schema_, std::string(table)});
        if (!there) return failed();
        // When the table is absent this returns true with `rows` empty. When the query fails,
        // failed() supplies the result.
        return *there != "t" || db_->exec(sql, params, &rows) || failed();
    }

    bool columns_of(const std::string& table, std::vector<std::string>& out) {
        std::vector<PgConnection::Row> rows;
        if (!db_->exec("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(format('%I.%I', $1::text, "
                       "$2::text)) AND attnum > 0 AND NOT attisdropped ORDER BY attnum",
                       {schema_, table}, &rows))
            return failed();
        // Attributes come in attnum order, which is the table's column order.
        out.clear();
        for (const auto& r : rows) out.push_back(*r[0]);
        return true;
    }

    // Runs `select` through a cursor in a read-only transaction, a slice of
    // rows at a time; `row` returning false stops.
    template <typename RowFn> bool through_cursor(const std::string& select, RowFn&& row) {
        // A cursor without HOLD exists only inside a transaction block, so BEGIN must come first.
        if (!db_->exec("BEGIN READ ONLY")) return failed();
        // If DECLARE fails, `more` starts false and the loop never fetches.
        bool ok = db_->exec("DECLARE formwick_rows NO SCROLL CURSOR FOR " + select) || failed();
        std::vector<PgConnection::Row> rows;
        for (bool more = ok; more;) {
            if (!db_->exec("FETCH " + std::to_string(kFetchRows) + " FROM formwick_rows", {}, &rows)) {
                ok = failed();
                break;
            }
            for (const auto& r : rows)
                if (!row(r)) {
                    more = false;
                    break;
                }
            // A slice shorter than kFetchRows means the cursor is exhausted. Exactly 20000 rows
            // takes one more FETCH, which returns 0.
            more = more && rows.size() == static_cast<std::size_t>(kFetchRows);
        }
        // Ending the transaction closes the cursor, so the same cursor name can be declared on the
        // next call.
        db_->exec(ok ? "COMMIT" : "ROLLBACK");
        return ok;
    }

    std::unique_ptr<PgConnection> db_;
    std::string uri_, schema_;
};

} // namespace

std::unique_ptr<CollectionReader> open_postgres_reader(const std::string& uri, const std::string& schema,
                                                       std::string& error) {
    auto db = PgConnection::open(uri, error);
    if (!db) return nullptr;
    // Dates and times read back as the SQLite store keeps them.
    if (!db->exec("SET DateStyle = ISO")) {
        error = pg_clean_message(db->error(), uri);
        return nullptr;
    }
    return std::make_unique<PostgresReader>(std::move(db), uri, schema.empty() ? std::string(kDefaultStoreSchema) : schema);
}

} // namespace formwick
