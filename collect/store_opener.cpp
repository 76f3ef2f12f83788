/*
 * Opens the store, reader or lookup store a user named. A server address gets PostgreSQL and
 * anything else an SQLite file. Each opener first settles the schema through store_schema. A bad
 * schema name, or one given for a file, therefore fails before any connection or file is opened,
 * with the reason left in `error`.
 */
#include "collect/store_opener.h"

#include "collect/postgres_lookups.h"
#include "collect/postgres_reader.h"
#include "collect/postgres_store.h"
#include "collect/server_address.h"
#include "collect/sqlite_reader.h"
#include "collect/sqlite_store.h"

namespace formwick {

namespace {

// The schema of a server store (the default where none is named); false
// with the reason for a bad name, or a schema named for a file store.
bool store_schema(const StoreAddress& address, std::string& schema, std::string& error) {
    if (!is_server_address(address.into)) {
        // A file store with no schema named passes, and `schema` stays empty; the SQLite openers
        // never take it.
        if (address.schema.empty()) return true;
        error = "a schema (--schema) belongs to a PostgreSQL store; an SQLite store file has none";
        return false;
    }
    // The default comes from PostgresStoreOptions, so it stays the one the server store itself
    // starts with.
    schema = address.schema.empty() ? PostgresStoreOptions().schema : address.schema;
    return valid_schema_name(schema, error);
}

} // namespace

std::unique_ptr<CollectionStore> open_collection_store(const StoreAddress& address, std::string& error,
                                                       const WaitingNotice& waiting) {
    std::string schema;
    if (!store_schema(address, schema, error)) return nullptr;
    if (is_server_address(address.into)) {
        PostgresStoreOptions options;
        options.schema = schema;
        auto store = open_postgres_store(address.into, error, options);
        // A server store gets the waiting notice only after it has opened; a file store gets it
        // through its options instead.
        if (store && waiting) store->on_waiting(waiting);
        return store;
    }
    SqliteStoreOptions options;
    options.waiting = waiting;
    return open_sqlite_store(address.into, error, options);
}

std::unique_ptr<CollectionReader> open_collection_reader(const StoreAddress& address, std::string& error) {
    std::string schema;
    if (!store_schema(address, schema, error)) return nullptr;
    if (is_server_address(address.into)) return open_postgres_reader(address.into, schema, error);
    return open_sqlite_reader(address.into, error);
}

std::unique_ptr<LookupStore> open_lookup_store(const StoreAddress& address, std::string& error) {
    std::string schema;
    if (!store_schema(address, schema, error)) return nullptr;
    if (is_server_address(address.into)) return open_postgres_lookup_store(address.into, schema, error);
    return open_sqlite_lookup_store(address.into, error);
}

std::string shown_store(const std::string& into) { return without_password(into); }

} // namespace formwick
