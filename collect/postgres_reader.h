// A collection store on a PostgreSQL server, read: the same interface as
// the SQLite file's (collection_reader.h), over the tables the server store
// keeps in its schema, and lookup files added to it. Rows are read through
// a cursor a slice at a time, so a large table is never held whole. Values
// come back as the SQLite store gives them: numbers, dates ("2026-12-13")
// and times as text, a value kept as text beside its typed column (one the
// column could not hold) as it was stored.
#pragma once

#include "collect/collection_reader.h"

#include <memory>
#include <string>

namespace formwick {

// Connects to `uri` and reads the store in `schema` (empty: "formwick");
// nothing, with the reason in `error` (never the password), when the server
// cannot be reached.
std::unique_ptr<CollectionReader> open_postgres_reader(const std::string& uri, const std::string& schema,
                                                       std::string& error);

} // namespace formwick
