// Lookup files added to a collection store on a PostgreSQL server: the
// tables lookup_versions, lookup_labels and lookup_<NAME> of the SQLite
// store (collection_reader.h) in the store's schema, a version's time as
// timestamptz, its id an identity column. A version is one transaction
// under a transaction-level advisory lock, so two PCs adding the same file
// at once store it once; its rows go in through COPY.
#pragma once

#include "collect/collection_reader.h"

#include <memory>
#include <string>

namespace formwick {

std::unique_ptr<LookupStore> open_postgres_lookup_store(const std::string& uri, const std::string& schema,
                                                        std::string& error);

} // namespace formwick
