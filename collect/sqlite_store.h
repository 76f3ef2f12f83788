// The collection store in an SQLite database file: one file that
// spreadsheets and database tools open, written in a rollback journal so
// that a process killed at any moment leaves it whole.
#pragma once

#include "collect/collection_store.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace formwick {

struct SqliteStoreOptions {
    // How long a collector waits while another one adds to the store
    // before it gives up with "locked".
    std::chrono::milliseconds patience = std::chrono::minutes(5);
    // Told when the wait begins to last (see CollectionStore::on_waiting),
    // from the opening on.
    std::function<void(const std::string&)> waiting;
};

// Opens (or creates) the store; nothing, with the reason in `error`, when it
// cannot be opened for writing (read-only, locked, damaged, not a store).
// A damaged file is found here, before anything is written.
std::unique_ptr<CollectionStore> open_sqlite_store(const std::filesystem::path& file, std::string& error,
                                                   const SqliteStoreOptions& options = {});

} // namespace formwick
