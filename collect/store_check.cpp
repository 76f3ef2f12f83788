/*
 * Answers "Test connection" for a PostgreSQL store. It connects, then queries the catalogue and
 * the privilege functions to learn whether the schema and its batches table exist and whether the
 * user may create, add to or read them. Each step either returns a finished message or, when a
 * query fails, appends the connection's error through failed. usable is set only at the step that
 * decides it, so every early return before that leaves it false.
 */
#include "collect/store_check.h"

#include "collect/pg_connection.h"
#include "collect/postgres_schema.h"

namespace formwick {

namespace {

// Whether a has_..._privilege() query says yes; nullopt when it failed.
std::optional<bool> yes(PgConnection& db, const std::string& sql, const PgConnection::Row& params) {
    const auto v = db.value(sql, params);
    if (!v) return std::nullopt;
    // PostgreSQL gives a boolean as "t" or "f" in text, so any value other than "t" counts as no.
    return *v == "t";
}

} // namespace

StoreCheck check_server_store(const std::string& uri, const std::string& schema, bool forAdding) {
    StoreCheck check;
    std::string error;
    auto db = PgConnection::open(uri, error);
    if (!db) {
        // The reason without the words the dialog already says.
        const std::string said = "cannot connect to the server: ";
        // rfind(said, 0) == 0 is a prefix test: "cannot connect to the server: timeout" becomes
        // "Could not connect to the server: timeout".
        check.message = "Could not connect to the server: " + (error.rfind(said, 0) == 0 ? error.substr(said.size()) : error);
        return check;
    }
    check.connected = true;
    const std::string user = "\"" + db->user() + "\"";
    check.message = "Connected to database \"" + db->database() + "\" as user " + user + ". ";
    auto failed = [&] {
        check.message += "The rights could not be checked: " + db->error();
        return check;
    };
    const auto schemaThere = yes(*db, "SELECT count(*) > 0 FROM pg_namespace WHERE nspname = $1", {schema});
    if (!schemaThere) return failed();
    const auto tablesThere =
        *schemaThere ? yes(*db, "SELECT to_regclass(format('%I.batches', $1::text)) IS NOT NULL", {schema}) : false;
    if (!tablesThere) return failed();
    if (!*tablesThere) {
        if (!forAdding) {
            check.message += "There is no collection in schema \"" + schema + "\" yet.";
            return check;
        }
        // With the schema present, making the tables needs CREATE on the schema; without it, the
        // schema itself must be made, which needs CREATE on the database.
        const auto mayCreate =
            *schemaThere ? yes(*db, "SELECT has_schema_privilege($1, 'CREATE')", {schema})
                         : yes(*db, "SELECT has_database_privilege(current_database(), 'CREATE')", {});
        if (!mayCreate) return failed();
        check.usable = *mayCreate;
        check.message += *mayCreate ? "There is no collection in schema \"" + schema +
                                          "\" yet; the first Add to Collection makes its tables."
                                    : "There is no collection in schema \"" + schema + "\" yet, and user " + user +
                                          " may not make one: ask the database's administrator to make the "
                                          "collection's tables, or for the right to create them.";
        return check;
    }
    if (forAdding) {
        std::string why;
        // Whether the user may insert, and the reason when not, come from pg::may_insert.
        const bool may = pg::may_insert(*db, schema, "batches", why);
        check.usable = may;
        check.message += may ? "The collection's tables are there, and user " + user + " may add to them."
                             : "The collection's tables are there, but " + why + ".";
        return check;
    }
    // Reading needs both USAGE on the schema and SELECT on its batches table.
    const auto mayRead = yes(*db, "SELECT has_schema_privilege($1, 'USAGE') AND has_table_privilege(format('%I.batches', "
                                  "$1::text), 'SELECT')", {schema});
    if (!mayRead) return failed();
    check.usable = *mayRead;
    check.message += *mayRead ? "The collection's tables are there, and user " + user + " may read them."
                              : "The collection's tables are there, but user " + user +
                                    " may not read them: ask the database's administrator for the right to.";
    return check;
}

} // namespace formwick
