#include "collect/store_opener.h"

#include "collect/postgres_store.h"
#include "collect/server_address.h"
#include "collect/sqlite_store.h"

namespace formwick {

std::unique_ptr<CollectionStore> open_collection_store(const StoreAddress& address, std::string& error,
                                                       const WaitingNotice& waiting) {
    if (is_server_address(address.into)) {
        PostgresStoreOptions options;
        if (!address.schema.empty()) options.schema = address.schema;
        if (!valid_schema_name(options.schema, error)) return nullptr;
        auto store = open_postgres_store(address.into, error, options);
        if (store && waiting) store->on_waiting(waiting);
        return store;
    }
    if (!address.schema.empty()) {
        error = "a schema (--schema) belongs to a PostgreSQL store; an SQLite store file has none";
        return nullptr;
    }
    SqliteStoreOptions options;
    options.waiting = waiting;
    return open_sqlite_store(address.into, error, options);
}

std::string shown_store(const std::string& into) { return without_password(into); }

} // namespace formwick
