// The tables of the SQLite store (the layout collection_store.h gives):
// made in a new file, checked in one made before, and a store of the
// earlier format (no batch column, no labels) upgraded in place. Each
// runs inside the caller's transaction, so a failure changes nothing.
#pragma once

#include "collect/collection_store.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace formwick::sqlite {

// PRAGMA user_version of a store in this layout.
inline constexpr int kStoreFormat = 2;

// Makes batches, batch_lines and labels, or checks them, or upgrades a store
// of the earlier format. False with the reason in `error`.
bool ensure_store_tables(sqlite3* db, std::string& error);

// Makes the data file's table with its labels and views, or checks that
// the one there takes these columns (naming what differs) and brings its
// labels and views up to date. `numeric` says, per column, whether the
// store's column is numeric (an empty value goes in as NULL).
bool ensure_data_table(sqlite3* db, const DataTable& table, std::vector<bool>& numeric, std::string& error);

} // namespace formwick::sqlite
