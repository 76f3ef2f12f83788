#include "collect/sqlite_schema.h"

#include "collect/sqlite_support.h"
#include "collect/store_layout.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace formwick::sqlite {

namespace {

// The columns every data table has after the record's own.
const std::vector<std::pair<std::string, std::string>> kRowColumns = {
    {"batch", "INTEGER"}, {"file", "TEXT"}, {"line", "INTEGER"}, {"terminal", "TEXT"}, {"received_at", "TEXT"}};

// The columns and types a current-format batches table must have, matching kCreateBatches;
// has_columns checks only that these are present, so extra columns and their order are not
// checked.
const std::vector<std::pair<std::string, std::string>> kBatchColumns = {
    {"id", "INTEGER"},         {"data_table", "TEXT"},  {"terminal", "TEXT"}, {"terminal_known", "TEXT"},
    {"kind", "TEXT"},          {"file", "TEXT"},        {"size", "INTEGER"},  {"mtime", "INTEGER"},
    {"sha256", "TEXT"},        {"delivery_id", "TEXT"}, {"received_at", "TEXT"}, {"records", "INTEGER"},
    {"first_byte", "INTEGER"}, {"lines", "INTEGER"}};

// Several statements in one string for sqlite3_exec. It ends in a semicolon, so further SQL can be
// appended, as is done at store creation and during the upgrade. The CHECK on sha256 length is why
// the upgrade looks for short or missing hashes before copying.
constexpr const char* kCreateBatches =
    "CREATE TABLE batches (id INTEGER PRIMARY KEY, data_table TEXT NOT NULL, terminal TEXT NOT NULL, "
    "terminal_known TEXT NOT NULL, kind TEXT NOT NULL, file TEXT NOT NULL, size INTEGER NOT NULL, mtime INTEGER, "
    "sha256 TEXT NOT NULL CHECK (length(sha256) = 64), delivery_id TEXT NOT NULL, received_at TEXT NOT NULL, "
    "records INTEGER NOT NULL, first_byte INTEGER NOT NULL, lines INTEGER NOT NULL);"
    "CREATE INDEX batches_by_table ON batches (data_table, terminal);"
    "CREATE TABLE batch_lines (batch INTEGER PRIMARY KEY REFERENCES batches (id), chain BLOB NOT NULL);"
    "CREATE TABLE labels (data_table TEXT NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL, "
    "label TEXT NOT NULL, kind TEXT NOT NULL, PRIMARY KEY (data_table, position));";

// Declared types are compared in upper case, so "integer" matches "INTEGER". The cast to unsigned
// char keeps toupper defined for bytes above 127.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// sqlite3_exec runs every semicolon-separated statement in order and stops at the first one that
// fails; the message comes from failure_text.
bool exec(sqlite3* db, const std::string& sql, std::string& error) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = failure_text(db, rc);
    return false;
}

// The columns of a table (or view) with their declared types, in order;
// empty when there is none.
bool columns_of(sqlite3* db, const std::string& table, std::vector<std::pair<std::string, std::string>>& out,
                std::string& error) {
    out.clear();
    Statement st(db, "SELECT name, type FROM pragma_table_info(?1)");
    // The comma expression stores the message and then returns false; the same pattern is used
    // throughout the file.
    if (!st.ok()) return error = failure_text(db, st.prepared()), false;
    st.bind(1, table);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.emplace_back(st.text(0), upper(st.text(1)));
    // The loop ends on any result other than a row, and only SQLITE_DONE counts as a clean end.
    if (rc != SQLITE_DONE) return error = failure_text(db, rc), false;
    return true;
}

// Reads the first column of the first row. A query that yields no row sets `value` to 0 rather
// than failing.
bool query_integer(sqlite3* db, const std::string& sql, long long& value, std::string& error) {
    Statement st(db, sql);
    if (!st.ok()) return error = failure_text(db, st.prepared()), false;
    const int rc = st.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return error = failure_text(db, rc), false;
    value = rc == SQLITE_ROW ? st.integer(0) : 0;
    return true;
}

std::string foreign(const std::string& what) {
    return "the store holds " + what +
           ", which Formwick never writes: it was made or changed by another program. Nothing was added; collect "
           "into a new store";
}

// Checks that `present` has each of `wanted` with its type.
bool has_columns(const std::vector<std::pair<std::string, std::string>>& present,
                 const std::vector<std::pair<std::string, std::string>>& wanted, const std::string& table,
                 std::string& error) {
    // Each wanted column is found by its exact name, and its type must then equal the wanted one
    // exactly. A column with no declared type is reported as "none".
    for (const auto& [name, type] : wanted) {
        const auto at = std::find_if(present.begin(), present.end(), [&](const auto& c) { return c.first == name; });
        if (at == present.end()) return error = foreign("a table " + quoted_name(table) + " without the column " + quoted_name(name)), false;
        if (at->second != type)
            return error = foreign("a column " + quoted_name(name) + " of type " + (at->second.empty() ? "none" : at->second) +
                                   " in " + quoted_name(table) + " (Formwick writes " + type + ")"),
                   false;
    }
    return true;
}

// The store of the earlier format: batches without kind, terminal_known,
// mtime, delivery_id and lines, and data tables without a batch column. Its
// batches become batches of kind "new" or "tail" whose terminal was known
// as "port or folder"; each row names the batch of its file, terminal and
// time. One transaction (the caller's): a store that cannot be upgraded
// stays as it was.
bool upgrade_earlier_format(sqlite3* db, std::string& error) {
    std::vector<std::pair<std::string, std::string>> old;
    if (!columns_of(db, "batches", old, error)) return false;
    // The columns the earlier batches table must have before it can be rebuilt; any others it
    // holds are not copied.
    const std::vector<std::pair<std::string, std::string>> earlier = {
        {"id", "INTEGER"},  {"data_table", "TEXT"}, {"file", "TEXT"},       {"terminal", "TEXT"},
        {"sha256", "TEXT"}, {"size", "INTEGER"},    {"first_byte", "INTEGER"}, {"records", "INTEGER"},
        {"received_at", "TEXT"}};
    if (!has_columns(old, earlier, "batches", error)) return false;
    long long unhashed = 0;
    // A NULL or short hash would break the NOT NULL and CHECK rules of the new batches table, so
    // such rows are rejected up front with a clearer message.
    if (!query_integer(db, "SELECT count(*) FROM batches WHERE sha256 IS NULL OR length(sha256) <> 64", unhashed, error))
        return false;
    if (unhashed > 0) return error = foreign("a batch without its SHA-256"), false;
    std::vector<std::string> tables;
    {
        // The block finalizes the statement before the ALTER and DROP below change the schema. The
        // table names are taken from the old batches before that table is replaced.
        Statement st(db, "SELECT DISTINCT data_table FROM batches ORDER BY data_table");
        if (!st.ok()) return error = failure_text(db, st.prepared()), false;
        while (st.step() == SQLITE_ROW) tables.push_back(st.text(0));
    }
    // Renames the old table, creates the new tables, copies every batch and drops the old table.
    // Fields the old format lacked are filled in: terminal_known becomes 'port or folder', mtime
    // becomes NULL, delivery_id becomes '' and lines becomes 0. A batch with first_byte 4096
    // becomes kind 'tail', and one with first_byte 0 becomes kind 'new'.
    if (!exec(db,
              "ALTER TABLE batches RENAME TO formwick_earlier_batches;" + std::string(kCreateBatches) +
                  "INSERT INTO batches (id, data_table, terminal, terminal_known, kind, file, size, mtime, sha256, "
                  "delivery_id, received_at, records, first_byte, lines) SELECT id, data_table, terminal, 'port or "
                  "folder', CASE WHEN first_byte > 0 THEN 'tail' ELSE 'new' END, file, size, NULL, sha256, '', "
                  "received_at, records, first_byte, 0 FROM formwick_earlier_batches;"
                  "DROP TABLE formwick_earlier_batches;",
              error))
        return false;
    for (const std::string& table : tables) {
        std::vector<std::pair<std::string, std::string>> columns;
        if (!columns_of(db, table, columns, error)) return false;
        // A table named in batches that is not in the file is skipped.
        if (columns.empty()) continue;
        const std::vector<std::string> tail = {"file", "line", "terminal", "received_at"};
        // Only the names are checked here. For example, columns (a, b, file, line, terminal,
        // received_at) pass, while a table whose last column is line fails.
        if (columns.size() < tail.size() ||
            !std::equal(tail.begin(), tail.end(), columns.end() - static_cast<long>(tail.size()),
                        [](const std::string& a, const auto& c) { return a == c.first; }))
            return error = foreign("a table " + quoted_name(table) + " that does not end in file, line, terminal, received_at"),
                   false;
        std::string create = "CREATE TABLE " + quoted_name(table) + " (", values;
        // Writing the bound as i + tail.size() < columns.size() walks only the record's own
        // columns without unsigned underflow; with six columns, i takes the values 0 and 1.
        for (std::size_t i = 0; i + tail.size() < columns.size(); ++i) {
            // An untyped record column is rebuilt as TEXT.
            create += quoted_name(columns[i].first) + " " + (columns[i].second.empty() ? "TEXT" : columns[i].second) + ", ";
            values += "o." + quoted_name(columns[i].first) + ", ";
        }
        create += "batch INTEGER NOT NULL REFERENCES batches (id), file TEXT, line INTEGER, terminal TEXT, received_at TEXT)";
        const std::string old = quoted_name("formwick_earlier_" + table);
        // Each row gets the lowest batch id with the same table, file, terminal and received_at,
        // and rows are copied in rowid order. When no batch matches, the subquery gives NULL and
        // the batch column's NOT NULL rule fails the whole statement.
        if (!exec(db,
                  "ALTER TABLE " + quoted_name(table) + " RENAME TO " + old + ";" + create + ";INSERT INTO " + quoted_name(table) +
                      " SELECT " + values +
                      "(SELECT min(b.id) FROM batches b WHERE b.data_table = " + literal(table) +
                      " AND b.file = o.file AND b.terminal = o.terminal AND b.received_at = o.received_at), o.file, "
                      "o.line, o.terminal, o.received_at FROM " + old + " o ORDER BY o.rowid;DROP TABLE " + old + ";",
                  error)) {
            // That NOT NULL failure is reworded to name the rows that no batch accounts for.
            if (error.find("NOT NULL") != std::string::npos)
                error = "rows of " + quoted_name(table) + " that no batch of the store added";
            return false;
        }
    }
    // The format number is set last, so the caller's transaction commits it only together with the
    // rebuilt tables.
    return exec(db, "PRAGMA user_version = " + std::to_string(kStoreFormat), error);
}

// Both views are dropped and made again, so they always follow the current labels. view_labels is
// also given the row columns' names. In the _labelled view, each record column appears under its
// label, and the row columns keep their own names.
bool make_views(sqlite3* db, const DataTable& table, std::string& error) {
    std::vector<std::string> rowColumns;
    for (const auto& [name, type] : kRowColumns) rowColumns.push_back(name);
    const std::vector<std::string> labels = view_labels(table.columns, rowColumns);
    std::string select = "SELECT ";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        select += quoted_name(table.columns[i].name) + " AS " + quoted_name(labels[i]) + ", ";
    select += "batch, file, line, terminal, received_at FROM " + quoted_name(table.name);
    std::string sql = "DROP VIEW IF EXISTS " + quoted_name(table.name + "_labelled") + ";CREATE VIEW " +
                      quoted_name(table.name + "_labelled") + " AS " + select + ";DROP VIEW IF EXISTS " +
                      quoted_name(table.name + "_current") + ";";
    // Without a key column, the _current view is dropped and not made again. With one, the index
    // on (terminal, key, batch) serves the max() subquery. IS lets NULL keys match each other.
    // Every row of the winning batch that has the key is returned, not just one.
    if (!table.keyColumn.empty()) {
        const std::string key = quoted_name(table.keyColumn), t = quoted_name(table.name);
        // The latest row of each terminal and key: the one of the latest batch that has that key.
        sql += "CREATE INDEX IF NOT EXISTS " + quoted_name(table.name + "_by_key") + " ON " + t + " (terminal, " + key +
               ", batch);CREATE VIEW " + quoted_name(table.name + "_current") + " AS SELECT r.* FROM " + t +
               " r WHERE r.batch = (SELECT max(l.batch) FROM " + t + " l WHERE l.terminal = r.terminal AND l." + key +
               " IS r." + key + ");";
    }
    return exec(db, sql, error);
}

} // namespace

bool ensure_store_tables(sqlite3* db, std::string& error) {
    long long format = 0, tables = 0;
    // A file that has never been set up reads 0 here, which is below kStoreFormat.
    if (!query_integer(db, "PRAGMA user_version", format, error)) return false;
    if (format > kStoreFormat)
        return error = "the store was made by a newer Formwick (store format " + std::to_string(format) +
                       "); nothing was added. Collect with that version, or into a new store",
               false;
    std::vector<std::pair<std::string, std::string>> batches;
    if (!columns_of(db, "batches", batches, error)) return false;
    // At the current format all three tables must be complete. A missing table reads as no columns
    // and is reported as lacking its first wanted column.
    if (format == kStoreFormat) {
        std::vector<std::pair<std::string, std::string>> lines, labels;
        if (!columns_of(db, "batch_lines", lines, error) || !columns_of(db, "labels", labels, error)) return false;
        return has_columns(batches, kBatchColumns, "batches", error) &&
               has_columns(lines, {{"batch", "INTEGER"}, {"chain", "BLOB"}}, "batch_lines", error) &&
               has_columns(labels,
                           {{"data_table", "TEXT"}, {"position", "INTEGER"}, {"name", "TEXT"}, {"label", "TEXT"}, {"kind", "TEXT"}},
                           "labels", error);
    }
    // A batches table below the current format is taken to be the earlier format; the upgrade's
    // reason is wrapped in a message saying nothing was changed.
    if (!batches.empty()) {
        if (upgrade_earlier_format(db, error)) return true;
        error = "the store was made by an earlier Formwick and cannot be upgraded: " + error +
                ". Nothing was changed. To move its records, collect the received data files again into a new store";
        return false;
    }
    // Without batches, only a database with no schema objects at all receives the tables; any
    // other object means the file belongs to something else.
    if (!query_integer(db, "SELECT count(*) FROM sqlite_schema", tables, error)) return false;
    if (tables > 0)
        return error = "the file is a database, but no collection store (it has no table \"batches\"); nothing was "
                       "added. Collect into a new store",
               false;
    // The tables and the format number are written in one sqlite3_exec call.
    return exec(db, std::string(kCreateBatches) + "PRAGMA user_version = " + std::to_string(kStoreFormat), error);
}

bool ensure_data_table(sqlite3* db, const DataTable& table, std::vector<bool>& numeric, std::string& error) {
    std::vector<std::pair<std::string, std::string>> present;
    if (!columns_of(db, table.name, present, error)) return false;
    numeric.assign(table.columns.size(), false);
    bool labelsChanged = false;
    // A new table stores number columns as NUMERIC and all others as TEXT. labelsChanged forces
    // the labels and views to be written below.
    if (present.empty()) {
        std::string sql = "CREATE TABLE " + quoted_name(table.name) + " (";
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            numeric[i] = table.columns[i].kind == ColumnKind::number;
            sql += quoted_name(table.columns[i].name) + (numeric[i] ? " NUMERIC, " : " TEXT, ");
        }
        sql += "batch INTEGER NOT NULL REFERENCES batches (id), file TEXT, line INTEGER, terminal TEXT, received_at TEXT)";
        if (!exec(db, sql, error)) return false;
        labelsChanged = true;
    } else {
        // Only names go into the comparison, with the types left empty. The definition's columns
        // come first, followed by the five row columns.
        StoredColumns wanted, have;
        for (const TableColumn& c : table.columns) wanted.emplace_back(c.name, "");
        for (const auto& [name, type] : kRowColumns) wanted.emplace_back(name, "");
        for (const auto& c : present) have.emplace_back(c.first, "");
        if (const std::string why = columns_difference(have, wanted); !why.empty()) {
            error = "the store's table " + quoted_name(table.name) + " has another layout than the definition's data file" + why;
            error += ". Nothing was added; collect into a new store, or change the Data page back";
            return false;
        }
        // present[i] is read as the store's type for the definition's i-th column. A NUMERIC
        // column defined as text is refused. A TEXT column defined as a number is accepted and
        // stays text, so numeric[i] is false.
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const std::string& type = present[i].second;
            const bool number = table.columns[i].kind == ColumnKind::number;
            if (type == "NUMERIC" && !number)
                return error = "the store keeps " + quoted_name(table.columns[i].name) + " of " + quoted_name(table.name) +
                               " as numbers, the definition as text (its \"String\" box was checked). Nothing was "
                               "added; collect into a new store, or change the Data page back",
                       false;
            if (type != "NUMERIC" && type != "TEXT")
                return error = foreign("a column " + quoted_name(table.columns[i].name) + " of type " +
                                       (type.empty() ? "none" : type) + " in " + quoted_name(table.name)),
                       false;
            numeric[i] = type == "NUMERIC";
        }
        // The last five stored columns must be the row columns, each with its type.
        const std::vector<std::pair<std::string, std::string>> rowPart(present.end() - static_cast<long>(kRowColumns.size()),
                                                                       present.end());
        if (!has_columns(rowPart, kRowColumns, table.name, error)) return false;
    }
    // The labels as the definition gives them now.
    std::vector<std::string> stored, given;
    {
        // Each stored label is joined by tabs in position order, matching the strings built for
        // `given` so the two lists compare entry by entry.
        Statement st(db, "SELECT name || char(9) || label || char(9) || kind FROM labels WHERE data_table = ?1 ORDER BY position");
        if (!st.ok()) return error = failure_text(db, st.prepared()), false;
        st.bind(1, table.name);
        while (st.step() == SQLITE_ROW) stored.push_back(st.text(0));
    }
    for (const TableColumn& c : table.columns) given.push_back(c.name + '\t' + stored_label(c) + '\t' + column_kind_text(c.kind));
    long long views = 0;
    if (!query_integer(db,
                       "SELECT count(*) FROM sqlite_schema WHERE type = 'view' AND name IN (" +
                           literal(table.name + "_labelled") + ", " + literal(table.name + "_current") + ")",
                       views, error))
        return false;
    // Only _labelled exists without a key column; with one, _current exists as well.
    const long long wantedViews = table.keyColumn.empty() ? 1 : 2;
    // Nothing is rewritten when the table already existed, the labels match and both views are
    // present.
    if (!labelsChanged && stored == given && views == wantedViews) return true;
    if (!exec(db, "DELETE FROM labels WHERE data_table = " + literal(table.name), error)) return false;
    {
        // Every label of the table is deleted and inserted again, with positions counted from 1.
        Statement st(db, "INSERT INTO labels (data_table, position, name, label, kind) VALUES (?1, ?2, ?3, ?4, ?5)");
        if (!st.ok()) return error = failure_text(db, st.prepared()), false;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            // The reset lets the one prepared statement be stepped again for each column.
            sqlite3_reset(st.get());
            st.bind(1, table.name);
            st.bind(2, static_cast<long long>(i + 1));
            st.bind(3, table.columns[i].name);
            st.bind(4, stored_label(table.columns[i]));
            st.bind(5, std::string(column_kind_text(table.columns[i].kind)));
            const int rc = st.step();
            if (rc != SQLITE_DONE) return error = failure_text(db, rc), false;
        }
    }
    return make_views(db, table, error);
}

} // namespace formwick::sqlite
