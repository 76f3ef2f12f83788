// Moving a PC's collection (an SQLite store) into another store, such as a
// shared server: every batch with its rows, terminal, kind, time and hash,
// and the labels, so that no definition is needed. A batch that the
// destination holds already (the same table, terminal, file, size, time,
// hash, delivery id and kind) is left out, so a second run adds nothing.
#pragma once

#include "collect/collection_store.h"

#include <filesystem>
#include <functional>
#include <string>

namespace formwick {

struct MoveResult {
    bool ok = false;
    long long batches = 0;  // batches added to the destination
    long long records = 0;  // their rows
    long long present = 0;  // batches the destination held already
    std::string message;    // why not, when !ok
};

// Each batch goes in as a transaction of its own, in the order it was
// added; `progress` (may be empty) hears a line per batch moved.
MoveResult move_collection(const std::filesystem::path& from, CollectionStore& into,
                           const std::function<void(const std::string&)>& progress = {});

} // namespace formwick
