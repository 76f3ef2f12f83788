/*
 * Stores a lookup file as a new version in a PostgreSQL collection store. add_lookup runs
 * add_inside in one transaction. add_inside takes an advisory lock and makes sure the store tables
 * exist. It then makes lookup_versions and lookup_labels where they are missing. It stops early
 * when the latest version has the same sha256, and otherwise creates or widens the lookup's table
 * and rewrites any changed labels. Last it inserts a version row and streams the rows by binary
 * COPY, each tagged with that version id. Any failure rolls the whole version back.
 */
#include "collect/postgres_lookups.h"

#include "collect/pg_connection.h"
#include "collect/server_address.h"
#include "collect/pg_copy_binary.h"
#include "collect/postgres_schema.h"

#include <algorithm>

namespace formwick {

namespace {

// Owns its connection; the schema is fixed when the object is built, and every table name is
// qualified with it.
class PostgresLookups final : public LookupStore {
public:
    PostgresLookups(std::unique_ptr<PgConnection> db, std::string uri, std::string schema)
        : db_(std::move(db)), uri_(std::move(uri)), schema_(std::move(schema)) {}

    // On success `version` always holds an id. `added` turns true only when rows were written, and
    // it stays false when the latest stored version already has this sha256.
    bool add_lookup(const StoredLookup& lookup, const std::vector<std::vector<std::string>>& rows, const std::string& file,
                    const std::string& sha256, const std::string& storedAt, long long& version, bool& added) override {
        added = false;
        if (!db_->exec("BEGIN")) return failed(db_->error());
        std::string why;
        const bool ok = add_inside(lookup, rows, file, sha256, storedAt, version, added, why);
        if (ok && db_->exec("COMMIT")) return true;
        // When add_inside succeeded but COMMIT failed, the reason comes from the connection. The
        // ROLLBACK result is ignored, so the earlier failure is the one reported.
        if (ok) why = db_->error();
        db_->exec("ROLLBACK");
        // Reset because add_inside may have set it before COMMIT failed.
        added = false;
        return failed(why);
    }

private:
    // The reason goes through pg_clean_message together with the URI before it reaches fail.
    bool failed(const std::string& why) { return fail(pg_clean_message(why, uri_)); }

    std::string name(const std::string& table) const { return pg::qualified(*db_, schema_, table); }

    bool exec(const std::string& sql, std::string& why, const PgConnection::Row& params = {},
              std::vector<PgConnection::Row>* rows = nullptr) {
        // The comma expression stores the connection's error in `why` and yields false. This lets
        // every step be written as `if (!exec(...)) return false` with the reason already kept.
        return db_->exec(sql, params, rows) || (why = db_->error(), false);
    }

    bool table_there(const std::string& table, bool& there, std::string& why) {
        // to_regclass yields NULL rather than an error for a missing relation, so a missing table
        // reads back as "f".
        const auto v = db_->value("SELECT to_regclass(format('%I.%I', $1::text, $2::text)) IS NOT NULL", {schema_, table});
        if (!v) return why = db_->error(), false;
        there = *v == "t";
        return true;
    }

    bool add_inside(const StoredLookup& lookup, const std::vector<std::vector<std::string>>& rows,
                    const std::string& file, const std::string& sha256, const std::string& storedAt, long long& version,
                    bool& added, std::string& why) {
        // One adder of lookups at a time in this schema: the decision whether
        // the file is new and the making of the tables are taken under it.
        if (!exec("SELECT pg_advisory_xact_lock(hashtext($1), hashtext('lookups'))", why, {"formwick store " + schema_}))
            return false;
        // A lookup stored first makes the schema a collection store, so the
        // deliveries that follow go into it.
        if (!pg::ensure_store_tables(*db_, schema_, why)) return false;
        const std::string versions = name("lookup_versions"), labels = name("lookup_labels");
        // Made only where missing: a role that may only add rows can store a
        // new version into the tables there.
        bool there = false;
        // Both bookkeeping tables are made together, and only when lookup_versions is absent.
        if (!table_there("lookup_versions", there, why)) return false;
        if (!there && !exec("CREATE TABLE " + versions +
                                " (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, lookup_table text NOT NULL, "
                                "file text NOT NULL, sha256 text NOT NULL, stored_at timestamp with time zone NOT NULL, "
                                "records bigint NOT NULL); CREATE TABLE " + labels +
                                " (lookup_table text NOT NULL, position integer NOT NULL, name text NOT NULL, "
                                "label text NOT NULL, kind text NOT NULL, is_key boolean NOT NULL, "
                                "PRIMARY KEY (lookup_table, position))",
                            why))
            return false;
        std::vector<PgConnection::Row> latest;
        // Fetches only the version with the highest identity id for this lookup.
        if (!exec("SELECT id, sha256 FROM " + versions + " WHERE lookup_table = $1 ORDER BY id DESC LIMIT 1", why,
                  {lookup.table}, &latest))
            return false;
        // Column 1 is the sha256. An equal hash reuses the existing id and adds nothing.
        if (!latest.empty() && *latest[0][1] == sha256) {
            version = std::stoll(*latest[0][0]);
            return true; // the latest version already is this file
        }
        // The table, or the columns it lacks (a lookup given more fields since).
        const std::string physical = pg::table_name(lookup.table), table = name(physical);
        std::vector<PgConnection::Row> present;
        // An empty result means there is no table, because to_regclass gives NULL and then no
        // attribute matches.
        if (!exec("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(format('%I.%I', $1::text, $2::text)) "
                  "AND attnum > 0 AND NOT attisdropped",
                  why, {schema_, physical}, &present))
            return false;
        if (present.empty()) {
            // Every lookup field is stored as text. The version column references lookup_versions,
            // and its index serves the readers that select one version.
            std::string sql = "CREATE TABLE " + table + " (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, ";
            for (const TableColumn& c : lookup.columns) sql += db_->quote_name(c.name) + " text, ";
            sql += "version bigint NOT NULL REFERENCES " + versions + " (id)); CREATE INDEX ON " + table + " (version)";
            if (!exec(sql, why)) return false;
        } else {
            // Columns are only ever added. A field dropped from the definition stays in the table,
            // and later versions leave it NULL because the COPY does not list it.
            for (const TableColumn& c : lookup.columns)
                if (std::none_of(present.begin(), present.end(), [&](const PgConnection::Row& r) { return *r[0] == c.name; }) &&
                    !exec("ALTER TABLE " + table + " ADD COLUMN " + db_->quote_name(c.name) + " text", why))
                    return false;
        }
        // The labels as the definition gives them now, written only where
        // they changed.
        std::vector<PgConnection::Row> stored, given;
        // Positions count from 0, and is_key is written as "t"/"f", so these rows compare equal to
        // the text the SELECT below returns.
        for (std::size_t i = 0; i < lookup.columns.size(); ++i)
            given.push_back({lookup.table, std::to_string(i), lookup.columns[i].name, lookup.columns[i].label,
                             std::string(column_kind_text(lookup.columns[i].kind)), i == lookup.keyColumn ? "t" : "f"});
        if (!exec("SELECT lookup_table, position::text, name, label, kind, is_key FROM " + labels +
                      " WHERE lookup_table = $1 ORDER BY position",
                  why, {lookup.table}, &stored))
            return false;
        // Any difference deletes all of this lookup's labels and inserts the whole set again.
        if (stored != given) {
            if (!exec("DELETE FROM " + labels + " WHERE lookup_table = $1", why, {lookup.table})) return false;
            for (const PgConnection::Row& label : given)
                if (!exec("INSERT INTO " + labels + " VALUES ($1, $2, $3, $4, $5, $6)", why, label)) return false;
        }
        std::vector<PgConnection::Row> id;
        // records is rows.size(), counted before any row is copied.
        if (!exec("INSERT INTO " + versions + " (lookup_table, file, sha256, stored_at, records) "
                  "VALUES ($1, $2, $3, $4::timestamptz, $5) RETURNING id",
                  why, {lookup.table, file, sha256, storedAt, std::to_string(rows.size())}, &id))
            return false;
        // at(0) throws if RETURNING produced no row.
        version = std::stoll(*id.at(0)[0]);
        std::string sql = "COPY " + table + " (";
        for (const TableColumn& c : lookup.columns) sql += db_->quote_name(c.name) + ", ";
        if (!db_->copy_begin(sql + "version) FROM STDIN (FORMAT binary)")) return why = db_->error(), false;
        std::string data;
        copy_binary_header(data);
        for (const std::vector<std::string>& r : rows) {
            // The field count is each lookup column plus the trailing version.
            copy_binary_tuple(data, static_cast<int>(lookup.columns.size()) + 1);
            // A row shorter than the columns is padded with empty text rather than NULL. Values
            // beyond the last column are dropped.
            for (std::size_t i = 0; i < lookup.columns.size(); ++i) copy_binary_text(data, i < r.size() ? r[i] : std::string());
            copy_binary_int64(data, version);
        }
        copy_binary_trailer(data);
        // The whole COPY body is built in `data` in memory and sent in one put.
        if (!db_->copy_put(data) || !db_->copy_end()) return why = db_->error(), false;
        added = true;
        return true;
    }

    std::unique_ptr<PgConnection> db_;
    std::string uri_, schema_;
};

} // namespace

std::unique_ptr<LookupStore> open_postgres_lookup_store(const std::string& uri, const std::string& schema,
                                                        std::string& error) {
    auto db = PgConnection::open(uri, error);
    if (!db) return nullptr;
    // An empty schema falls back to kDefaultStoreSchema; when the connection cannot be opened,
    // PgConnection::open has already filled `error`.
    return std::make_unique<PostgresLookups>(std::move(db), uri, schema.empty() ? std::string(kDefaultStoreSchema) : schema);
}

} // namespace formwick
