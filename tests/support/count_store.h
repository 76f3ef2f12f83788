// A small collection store for tests of what reads stores: three terminals
// counting articles over three days (T3 keeping snapshots), one row without
// a date (its day is the day it was received), one quantity that is no
// number, and the Articles lookup with the ordered quantities.
//
//   T1 new      2026-12-01T16:00Z  0004711 5 2026-12-01 | 0000815 2 2026-12-01
//   T1 tail     2026-12-02T16:00Z  0004711 3 2026-12-02 | 0009999 1 (no date)
//   T2 new      2026-12-02T17:00Z  0004711 4 2026-12-02 | 0000815 x 2026-12-02
//   T3 snapshot 2026-12-02T18:00Z  0000042 9 2026-12-02
//   T3 snapshot 2026-12-03T18:00Z  0000042 7 2026-12-03 | 0004711 1 2026-12-03
//   Articles: 0004711 Hammer 12 | 0000815 Nails 4 | 0000042 Glue 7 | 0000777 Saw 2
#pragma once

#include "collect/collection_reader.h"
#include "collect/collection_store.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick::testing {

// Adds one delivery of "Counts" (Article, Quantity, date) from `terminal`
// through the store interface, as collect adds it; `number` tells its
// file's size and digest apart. False with the reason in `error`.
bool add_count_delivery(CollectionStore& store, const std::string& terminal, BatchKind kind, const std::string& received,
                        const std::vector<std::vector<std::string>>& rows, int number, std::string& error);

// The Articles lookup: Article (the key), Description, Ordered.
StoredLookup articles_lookup();

// Makes the store at `file`; false with the reason in `error`.
bool make_count_store(const std::filesystem::path& file, std::string& error);

} // namespace formwick::testing
