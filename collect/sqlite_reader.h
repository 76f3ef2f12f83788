// The collection store in an SQLite file, read (the report, the windows)
// and given lookup files.
#pragma once

#include "collect/collection_reader.h"

#include <filesystem>
#include <memory>

namespace formwick {

// Opens an existing store for reading only; nothing, with the reason in
// `error`, when it is missing, no store, damaged or locked.
std::unique_ptr<CollectionReader> open_sqlite_reader(const std::filesystem::path& file, std::string& error);

// Opens (or creates) a store to add lookup files to.
std::unique_ptr<LookupStore> open_sqlite_lookup_store(const std::filesystem::path& file, std::string& error);

} // namespace formwick
