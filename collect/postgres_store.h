// The collection store in a PostgreSQL server, for a collection that several
// receiving PCs write into at once: the same tables, labels, views and
// delivery rules as the SQLite file, in a schema of their own, with the
// types a database user expects (numeric, date, time, timestamptz).
//
// Several collectors at once: a delivery is one transaction, and the
// decision on it is taken inside that transaction after a transaction-level
// advisory lock on its table, so two PCs collecting the same delivery at the
// same moment store it once. Rows go in through COPY.
//
// Rights: with the tables there, a role with USAGE on the schema and SELECT
// and INSERT on its tables can collect; making them needs CREATE on the
// schema (and on the database when the schema is missing).
#pragma once

#include "collect/collection_store.h"
#include "collect/server_address.h"

#include <chrono>
#include <memory>
#include <string>

namespace formwick {

struct PostgresStoreOptions {
    std::string schema = kDefaultStoreSchema;
    // How long a collector waits while another one adds to the same table
    // before it gives up with "locked".
    std::chrono::milliseconds patience = std::chrono::minutes(5);
};

// Connects to the server named by `uri` (a libpq URI) and opens the store in
// the options' schema; nothing, with the reason in `error` (never the
// password), when the server cannot be reached or the store there has
// another layout.
std::unique_ptr<CollectionStore> open_postgres_store(const std::string& uri, std::string& error,
                                                     const PostgresStoreOptions& options = {});

// Makes the store's tables for `table` and commits, without adding
// anything: what an administrator runs once so that roles that may only
// add rows can collect into them.
bool prepare_postgres_store(const std::string& uri, const DataTable& table, std::string& error,
                            const PostgresStoreOptions& options = {});

} // namespace formwick
