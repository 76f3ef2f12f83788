// Lookup files stored in a collection store as the terminals were loaded
// with them, for the report's descriptions and expected quantities.
#pragma once

#include "collect/store_opener.h"
#include "model/parameters.h"

#include <string>
#include <vector>

namespace formwick::cli {

// Stores each of `specs` ("FILE", matched to the definition's lookups by
// its name, or "N=FILE" for lookup N) in `store` as a new version of its
// lookup, unless it equals the latest version stored. A line per file on
// stdout, every refusal and every line left out on stderr; false when a
// file was refused or could not be stored.
bool collect_lookup_files(const CParameters& definition, const std::vector<std::string>& specs,
                          const StoreAddress& store, const char* command);

// Checks the specs before anything is stored: each names a lookup in use
// and a file that exists; false with the reason on stderr.
bool check_lookup_specs(const CParameters& definition, const std::vector<std::string>& specs, const char* command);

} // namespace formwick::cli
