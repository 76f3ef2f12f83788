// Adding a delivered data file to a collection store: in one transaction,
// the delivery rules decide inside it what the file adds (nothing, its
// tail, all of it) or why it is refused, and only that is stored.
#pragma once

#include "collect/collection_store.h"
#include "collect/delivery_rules.h"
#include "collect/record_decoder.h"
#include "model/messages.h"
#include "model/parameters.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick {

// A delivered file and what is known of where it came from.
struct Delivery {
    std::filesystem::path path;
    std::string keptName;  // the name as the receiver kept it; "" for the path's file name
    std::string terminal;  // "" when none was named
    TerminalKnown terminalKnown = TerminalKnown::none;
    std::string deliveryId; // of the transfer it arrived by; "" when collected from disk
    std::string receivedAt; // "" for now
    bool asNew = false;     // the user said: add it even where the rules would ask
};

struct CollectResult {
    enum class Outcome {
        added,
        alreadyCollected,
        asked,   // an anomaly or equal content: not added unless the user says so
        refused, // cannot be decided without the terminal
        failed,  // the file or the store could not be read or written
    } outcome = Outcome::failed;
    long long records = 0;  // records added
    long long earlier = 0;  // bytes at the start of the file that were collected before
    long long misfits = 0;  // lines left out
    BatchKind kind = BatchKind::added;
    std::string message;    // one line for the person adding: what happened, or why not
};

// The columns of the table a data file's records go to.
std::vector<TableColumn> record_table_columns(const RecordDecoder& decoder);
// The table of data file `index` (0..2) of `definition`.
DataTable data_table_of(const CParameters& definition, int index, const RecordDecoder& decoder);

// Adds the records of `delivery` to `table`, as the rules of `mode` say.
// Lines that do not fit the layout are named through `misfits` and left out.
CollectResult collect_delivery(CollectionStore& store, const RecordDecoder& decoder, const DataTable& table,
                               DeliveryMode mode, const Delivery& delivery, MessageSink& misfits);

// The same for data file `index` (0..2) of `definition`.
CollectResult collect_data_file(CollectionStore& store, const CParameters& definition, int index,
                                const Delivery& delivery, MessageSink& misfits);

// The time now in UTC as the store keeps it: "2026-12-13T14:05:09Z".
std::string utc_timestamp();

// A new delivery id: the time and 64 random bits, "20261213T140509Z-1f3a…".
std::string new_delivery_id();

} // namespace formwick
