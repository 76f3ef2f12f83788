// The collection store in an SQLite database file.
#pragma once

#include "collect/collection_store.h"

#include <filesystem>
#include <memory>

namespace formwick {

// Opens (or creates) the store; nothing, with the reason in `error`, when it
// cannot be opened for writing (read-only, locked, not a store, damaged).
std::unique_ptr<CollectionStore> open_sqlite_store(const std::filesystem::path& file, std::string& error);

} // namespace formwick
