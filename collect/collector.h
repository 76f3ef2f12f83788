// Adding a received data file to a collection store: once, and only the
// records that were not collected before.
#pragma once

#include "collect/collection_store.h"
#include "collect/record_decoder.h"
#include "model/messages.h"
#include "model/parameters.h"

#include <filesystem>
#include <string>

namespace formwick {

struct CollectResult {
    enum class Outcome { added, alreadyCollected, failed } outcome = Outcome::failed;
    long long records = 0;    // records added
    long long earlier = 0;    // bytes at the start of the file that were collected before
    long long misfits = 0;    // lines left out
    std::string message;      // one line for the person adding: what happened
};

// Adds the records of `file` to the store's table in one transaction.
// A file with the content of one added before from the same terminal to the
// same table adds nothing; a file that begins with the bytes of one added
// before adds only the records after them. Lines that do not fit the
// layout are named through `misfits` and left out.
CollectResult collect_file(CollectionStore& store, const RecordDecoder& decoder, const std::string& table,
                           const std::filesystem::path& file, const std::string& terminal, MessageSink& misfits);

// The same for data file `index` (0..2) of `definition`: decoded by its
// record layout into its own table.
CollectResult collect_data_file(CollectionStore& store, const CParameters& definition, int index,
                                const std::filesystem::path& file, const std::string& terminal, MessageSink& misfits);

// The time now in UTC as the store keeps it: "2026-12-13T14:05:09Z".
std::string utc_timestamp();

} // namespace formwick
