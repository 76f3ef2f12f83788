// Opening the store a user named: a PostgreSQL server (a libpq URI) or an
// SQLite file. Shown and reported only without a password.
#pragma once

#include "collect/collection_reader.h"
#include "collect/collection_store.h"

#include <functional>
#include <memory>
#include <string>

namespace formwick {

struct StoreAddress {
    std::string into;   // a file, or "postgresql://..." / "postgres://..."
    std::string schema; // a server store's schema; empty: the default ("formwick")
};

// Told when a collector waits for another (see CollectionStore::on_waiting).
using WaitingNotice = std::function<void(const std::string&)>;

// The store, or nothing with the reason in `error`: one that cannot be
// opened, or a schema named for a file store.
std::unique_ptr<CollectionStore> open_collection_store(const StoreAddress& address, std::string& error,
                                                       const WaitingNotice& waiting = {});

// The same store read (the report, the windows), or given lookup files.
std::unique_ptr<CollectionReader> open_collection_reader(const StoreAddress& address, std::string& error);
std::unique_ptr<LookupStore> open_lookup_store(const StoreAddress& address, std::string& error);

// How the store is named in messages: a server without its password.
std::string shown_store(const std::string& into);

} // namespace formwick
