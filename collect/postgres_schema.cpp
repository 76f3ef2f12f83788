/*
 * Creates and checks the PostgreSQL layout of a collection store. The layout is the shared
 * batches, batch_lines and labels tables, one table per data file, and that table's _labelled and
 * _current views. Each data table holds typed columns followed by kRowColumns. ensure_store_tables
 * and ensure_data_table read the existing columns and take a schema-wide advisory lock only when
 * something is missing, reading again under it. They then either create the tables or compare them
 * with the expected layout through columns_difference. Missing rights become messages carrying the
 * GRANT that would supply them, and may_insert checks a role's rights before rows are added.
 */
#include "collect/postgres_schema.h"

#include "collect/pg_identifiers.h"
#include "collect/store_layout.h"
#include "model/text_codec.h"

#include <algorithm>
#include <cctype>

namespace formwick::pg {

// These are appended after a data table's own columns, in this order. make_views relies on
// stored_as_text being the last.
const std::vector<std::pair<const char*, const char*>> kRowColumns = {
    {"batch", "bigint"}, {"file", "text"},        {"line", "bigint"}, {"terminal", "text"},
    {"received_at", "timestamp with time zone"}, {"stored_as_text", "jsonb"},
};

namespace {

using Columns = StoredColumns; // name, type as format_type() gives it

// Types are spelled the way format_type reports them, because the comparison is on that text.
const Columns kBatches = {
    {"id", "bigint"},        {"data_table", "text"},   {"terminal", "text"},   {"terminal_known", "text"},
    {"kind", "text"},        {"file", "text"},         {"size", "bigint"},     {"mtime", "bigint"},
    {"sha256", "text"},      {"delivery_id", "text"},  {"received_at", "timestamp with time zone"},
    {"records", "bigint"},   {"first_byte", "bigint"}, {"lines", "bigint"},
};
const Columns kBatchLines = {{"batch", "bigint"}, {"chain", "bytea"}};
const Columns kLabels = {
    {"data_table", "text"}, {"position", "integer"}, {"name", "text"}, {"label", "text"}, {"kind", "text"}};

// Any kind not listed, text included, maps to text.
const char* kind_type(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::number: return "numeric";
    case ColumnKind::date: return "date";
    case ColumnKind::time: return "time without time zone";
    case ColumnKind::text: break;
    }
    return "text";
}

// The columns of schema.table as the server has them; empty when there is
// no such table.
bool columns_of(PgConnection& db, const std::string& schema, const std::string& table, Columns& out,
                std::string& error) {
    // Ordered by attnum, so the list follows the table's column order. An unknown table gives an
    // empty list rather than an error.
    std::vector<PgConnection::Row> rows;
    if (!db.exec("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                 "WHERE a.attrelid = to_regclass(format('%I.%I', $1::text, $2::text)) AND a.attnum > 0 "
                 "AND NOT a.attisdropped ORDER BY a.attnum",
                 {schema, table}, &rows))
        return error = db.error(), false;
    out.clear();
    for (const auto& r : rows) out.emplace_back(*r[0], *r[1]);
    return true;
}

bool has_right(PgConnection& db, const std::string& sql, const PgConnection::Row& params, bool& yes,
               std::string& error) {
    const auto v = db.value(sql, params);
    if (!v) return error = db.error(), false;
    // The server returns booleans as "t" or "f".
    yes = *v == "t";
    return true;
}

bool exec(PgConnection& db, const std::string& sql, std::string& error) {
    return db.exec(sql) || (error = db.error(), false);
}

// The schema-wide lock under which tables and views are made, so that two
// collectors making the store at once do not trip over each other.
bool lock_for_making(PgConnection& db, const std::string& schema, std::string& error) {
    // A transaction-level lock is held only until the current transaction ends. It shares its
    // first key with the lookups lock, and the empty second key keeps the two apart.
    return db.exec("SELECT pg_advisory_xact_lock(hashtext($1), hashtext(''))", {"formwick store " + schema}) ||
           (error = db.error(), false);
}

// The labelled view's names, cut to the server's 63 bytes and still unique.
std::vector<std::string> pg_view_labels(const std::vector<TableColumn>& columns) {
    std::vector<std::string> rowColumns;
    // The row column names go to view_labels and are appended before pg_names, so cut labels
    // cannot collide with them. The tail is then dropped with resize.
    for (const auto& [name, type] : kRowColumns) rowColumns.push_back(name);
    std::vector<std::string> out = view_labels(columns, rowColumns);
    out.insert(out.end(), rowColumns.begin(), rowColumns.end());
    out = pg_names(out);
    out.resize(columns.size());
    return out;
}

bool make_views(PgConnection& db, const std::string& schema, const DataTable& table, std::string& error) {
    const std::string t = qualified(db, schema, table_name(table.name));
    const std::vector<std::string> labels = pg_view_labels(table.columns);
    std::string select = "SELECT ";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        select += db.quote_name(table.columns[i].name) + " AS " + db.quote_name(labels[i]) + ", ";
    // A comma follows each row column except stored_as_text, the last, so the list ends without
    // one before FROM.
    for (const auto& [name, type] : kRowColumns) select += db.quote_name(name) + (std::string(name) == "stored_as_text" ? "" : ", ");
    select += " FROM " + t;
    const std::string labelled = qualified(db, schema, view_name(table.name, "_labelled"));
    const std::string current = qualified(db, schema, view_name(table.name, "_current"));
    // The views are dropped and then created, since CREATE OR REPLACE VIEW cannot remove or rename
    // columns.
    std::string sql = "DROP VIEW IF EXISTS " + labelled + "; CREATE VIEW " + labelled + " AS " + select +
                      "; DROP VIEW IF EXISTS " + current + ";";
    // A _current view exists only for a table with a key column; without one the dropped view is
    // not made again.
    if (!table.keyColumn.empty()) {
        const std::string key = db.quote_name(table.keyColumn);
        // The latest row of each terminal and key: the one of the latest
        // batch that has that key.
        sql += "CREATE INDEX IF NOT EXISTS " + db.quote_name(view_name(table.name, "_by_key")) + " ON " + t +
               " (terminal, " + key + ", batch); CREATE VIEW " + current + " AS SELECT r.* FROM " + t +
               " r WHERE r.batch = (SELECT max(l.batch) FROM " + t + " l WHERE l.terminal = r.terminal AND l." + key +
               " IS NOT DISTINCT FROM r." + key + ");";
    }
    return exec(db, sql, error);
}

std::string grant_hint(PgConnection& db, const std::string& right, const std::string& on) {
    // Names the connected role both in the message and in the suggested GRANT.
    return "role " + db.quote_name(db.user()) + " lacks the right " + right + " (GRANT " + right + " ON " + on +
           " TO " + db.quote_name(db.user()) + ")";
}

} // namespace

std::string qualified(const PgConnection& db, const std::string& schema, const std::string& name) {
    return db.quote_name(schema) + "." + db.quote_name(name);
}

// Ten bytes are kept free, so the name plus "_labelled" (9 bytes), "_current" or "_by_key" stays
// within 63.
std::string table_name(const std::string& name) { return std::string(utf8_cut(name, kPgNameBytes - 10)); }

std::string view_name(const std::string& table, const char* suffix) { return table_name(table) + suffix; }

bool ensure_store_tables(PgConnection& db, const std::string& schema, std::string& error) {
    Columns batches, lines, labels;
    if (!columns_of(db, schema, "batches", batches, error)) return false;
    // The first read is made without a lock. Only a missing table leads to locking, and the
    // columns are then read again under the lock in case another collector made it meanwhile.
    if (batches.empty()) {
        if (!lock_for_making(db, schema, error) || !columns_of(db, schema, "batches", batches, error)) return false;
    }
    if (batches.empty()) {
        const auto exists = db.value("SELECT count(*) FROM pg_namespace WHERE nspname = $1", {schema});
        if (!exists) return error = db.error(), false;
        bool may = false;
        // count(*) comes back as text, so "0" means the schema does not exist.
        if (*exists == "0") {
            if (!has_right(db, "SELECT has_database_privilege(current_database(), 'CREATE')", {}, may, error))
                return false;
            if (!may)
                return error = "the schema " + db.quote_name(schema) + " does not exist, and making it needs the right "
                               "to create in database " + db.quote_name(db.database()) + ": " +
                               grant_hint(db, "CREATE", "DATABASE " + db.quote_name(db.database())) +
                               "; or name a schema that exists with --schema",
                       false;
            if (!exec(db, "CREATE SCHEMA " + db.quote_name(schema), error)) return false;
        } else {
            if (!has_right(db, "SELECT has_schema_privilege($1, 'CREATE')", {schema}, may, error)) return false;
            if (!may)
                return error = "making the store's tables in schema " + db.quote_name(schema) +
                               " needs the right to create in it: " +
                               grant_hint(db, "CREATE", "SCHEMA " + db.quote_name(schema)),
                       false;
        }
        const std::string b = qualified(db, schema, "batches");
        // All three tables and the index are made in one statement. Nothing is compared
        // afterwards, since the tables were just created.
        return exec(db,
                    "CREATE TABLE " + b +
                        " (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, data_table text NOT NULL, "
                        "terminal text NOT NULL, terminal_known text NOT NULL, kind text NOT NULL, file text NOT NULL, "
                        "size bigint NOT NULL, mtime bigint, sha256 text NOT NULL, delivery_id text NOT NULL, "
                        "received_at timestamptz NOT NULL, records bigint NOT NULL, first_byte bigint NOT NULL, "
                        "lines bigint NOT NULL); "
                        "CREATE INDEX ON " + b + " (data_table, terminal); "
                        "CREATE TABLE " + qualified(db, schema, "batch_lines") +
                        " (batch bigint PRIMARY KEY REFERENCES " + b + " (id), chain bytea NOT NULL); "
                        "CREATE TABLE " + qualified(db, schema, "labels") +
                        " (data_table text NOT NULL, position integer NOT NULL, name text NOT NULL, "
                        "label text NOT NULL, kind text NOT NULL, PRIMARY KEY (data_table, position))",
                    error);
    }
    if (!columns_of(db, schema, "batch_lines", lines, error) || !columns_of(db, schema, "labels", labels, error))
        return false;
    // Each existing shared table must match its expected layout; the first difference ends the
    // call with its explanation.
    for (const auto& [name, present, wanted] :
         {std::tuple{"batches", &batches, &kBatches}, {"batch_lines", &lines, &kBatchLines}, {"labels", &labels, &kLabels}}) {
        const std::string why = columns_difference(*present, *wanted);
        if (!why.empty())
            return error = "the store's table " + qualified(db, schema, name) +
                           " has another layout than this program keeps" + why +
                           ". Nothing was added; collect into another schema (--schema NAME)",
                   false;
    }
    return true;
}

bool ensure_data_table(PgConnection& db, const std::string& schema, const DataTable& table, std::string& error) {
    const std::string name = table_name(table.name);
    const std::vector<std::string> names = [&] {
        std::vector<std::string> n;
        for (const TableColumn& c : table.columns) n.push_back(c.name);
        return n;
    }();
    // Any name that pg_names would cut or give a suffix makes it return a different list, which
    // rejects the table.
    if (pg_names(names) != names)
        return error = "a column name of data file \"" + table.name + "\" is longer than the server's 63 bytes", false;
    Columns wanted;
    for (const TableColumn& c : table.columns) wanted.emplace_back(c.name, kind_type(c.kind));
    for (const auto& [n, type] : kRowColumns) wanted.emplace_back(n, type);
    Columns present;
    if (!columns_of(db, schema, name, present, error)) return false;
    if (present.empty()) {
        if (!lock_for_making(db, schema, error) || !columns_of(db, schema, name, present, error)) return false;
    }
    const std::string t = qualified(db, schema, name);
    bool made = false;
    if (present.empty()) {
        bool may = false;
        if (!has_right(db, "SELECT has_schema_privilege($1, 'CREATE')", {schema}, may, error)) return false;
        if (!may)
            return error = "making the table " + t + " needs the right to create in schema " + db.quote_name(schema) +
                           ": " + grant_hint(db, "CREATE", "SCHEMA " + db.quote_name(schema)),
                   false;
        // Each row names its batch; no foreign key and no index: checked
        // or indexed per row, COPY of a large delivery took four times as
        // long, and a delivery's rows and batch go in together anyway.
        std::string sql = "CREATE TABLE " + t + " (";
        // Only batch is NOT NULL. resize removes the trailing ", " before the closing parenthesis.
        for (const auto& [n, type] : wanted) sql += db.quote_name(n) + " " + type + (n == "batch" ? " NOT NULL, " : ", ");
        sql.resize(sql.size() - 2);
        sql += ")";
        if (!exec(db, sql, error)) return false;
        made = true;
    } else {
        const std::string why = columns_difference(present, wanted);
        if (!why.empty())
            return error = "the store's table " + t + " has another layout than the definition's data file" + why +
                           ". Nothing was added; collect into another schema (--schema NAME), or change the Data "
                           "page back",
                   false;
    }
    // Labels as the definition names them now; a role that may only add
    // rows keeps the ones there.
    std::vector<PgConnection::Row> stored;
    if (!db.exec("SELECT name, label, kind FROM " + qualified(db, schema, "labels") +
                     " WHERE data_table = $1 ORDER BY position",
                 {table.name}, &stored))
        return error = db.error(), false;
    std::vector<PgConnection::Row> given;
    // Built in the same name, label, kind shape as the stored rows, so the two compare directly.
    for (const TableColumn& c : table.columns) given.push_back({c.name, stored_label(c), std::string(column_kind_text(c.kind))});
    // Counts how many of the two views exist; one is expected without a key column and two with
    // one.
    const auto views = db.value("SELECT count(*) FROM pg_class WHERE oid IN (to_regclass(format('%I.%I', $1::text, "
                                "$2::text)), to_regclass(format('%I.%I', $1::text, $3::text)))",
                                {schema, view_name(table.name, "_labelled"), view_name(table.name, "_current")});
    if (!views) return error = db.error(), false;
    const std::string wantedViews = table.keyColumn.empty() ? "1" : "2";
    // Nothing to rewrite: the table already existed, the labels match, and the expected views are
    // there.
    if (!made && stored == given && *views == wantedViews) return true;
    // The savepoint lets a failed label or view rewrite be undone without aborting the caller's
    // transaction.
    if (!exec(db, "SAVEPOINT labels", error)) return false;
    std::string why;
    bool ok = db.exec("DELETE FROM " + qualified(db, schema, "labels") + " WHERE data_table = $1", {table.name}) ||
              (why = db.error(), false);
    for (std::size_t i = 0; ok && i < given.size(); ++i)
        ok = db.exec("INSERT INTO " + qualified(db, schema, "labels") +
                         " (data_table, position, name, label, kind) VALUES ($1, $2, $3, $4, $5)",
                     {table.name, std::to_string(i + 1), given[i][0], given[i][1], given[i][2]}) ||
             (why = db.error(), false);
    ok = ok && make_views(db, schema, table, why);
    if (ok) return exec(db, "RELEASE SAVEPOINT labels", error);
    // 42501 is insufficient_privilege. A table made just now must get its labels, but for an
    // existing table a role without owner rights rolls back to the savepoint and succeeds with the
    // labels already stored.
    if (made || db.sqlstate() != "42501") return error = why, false;
    // Not the owner: the rows go in under the labels made before.
    return exec(db, "ROLLBACK TO SAVEPOINT labels", error);
}

// Checks USAGE on the schema, then SELECT and INSERT on batches, batch_lines and the data table.
// The first missing right ends the call with its GRANT hint.
bool may_insert(PgConnection& db, const std::string& schema, const std::string& table, std::string& error) {
    bool usage = false;
    if (!has_right(db, "SELECT has_schema_privilege($1, 'USAGE')", {schema}, usage, error)) return false;
    if (!usage) return error = grant_hint(db, "USAGE", "SCHEMA " + db.quote_name(schema)), false;
    for (const std::string& name : {std::string("batches"), std::string("batch_lines"), table_name(table)}) {
        for (const char* right : {"SELECT", "INSERT"}) {
            bool may = false;
            if (!has_right(db, "SELECT has_table_privilege(format('%I.%I', $1::text, $2::text), $3)",
                           {schema, name, std::string(right)}, may, error))
                return false;
            if (!may)
                return error = "role " + db.quote_name(db.user()) + " may not add to the store: " +
                               grant_hint(db, right, "TABLE " + qualified(db, schema, name)),
                       false;
        }
    }
    return true;
}

} // namespace formwick::pg
