// collect --from STORE.sqlite --into STORE: a PC's collection moved into
// another store (a shared server), every delivery once.
#pragma once

#include "cli/collected_files.h"

#include <string>

namespace formwick::cli {

// Moves the collection of `from` into `options.store` (its schema), saying
// a line per delivery moved and what it did in all; an exit status.
int move_store(const std::string& from, const CollectOptions& options, const char* command);

} // namespace formwick::cli
