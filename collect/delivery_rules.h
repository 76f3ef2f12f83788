// What a delivered data file adds to a collection, decided from what the
// definition makes a terminal keep in its data file and from the earlier
// deliveries of the same table. Plain rules, no store: the collector asks
// them inside the delivery's transaction.
#pragma once

#include "collect/collection_store.h"
#include "model/parameters.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace formwick {

// What a terminal's data file holds when it is delivered.
enum class DeliveryMode {
    keepsAll,       // "Append new data"; "Delete data" No, or Communication over Xaplink: all since loading
    sinceStart,     // "Append new data"; "Delete data" Manual Input or Auto Input: since the application started
    sinceTransmit,  // "Append new data"; "Delete data" Communication over Ryvo: since the last transmit that worked
    snapshot,       // "Update record (sorted)": the current state, one record per key
};

// The mode of data file `index` (0..2) of `definition`.
DeliveryMode delivery_mode(const CParameters& definition, int index);
// In words, for messages and the documentation's examples.
const char* delivery_mode_text(DeliveryMode mode);

// What is known of the delivery being decided.
struct DeliveryFacts {
    std::string terminal; // "" when none was named
    std::string file;     // the name as the receiver kept it
    long long size = 0;
    std::optional<long long> mtime;
    std::string sha256;
    std::string deliveryId;    // "" when collected from disk
    bool endsWithLineEnd = true;
    // The SHA-256 of the file's first N bytes for each earlier delivery's
    // size N (not above the file's size) that ends at a line end of this file.
    std::map<long long, std::string> prefixes;
    std::vector<std::uint64_t> chain; // see NewBatch::chain
};

struct DeliveryDecision {
    enum class Verdict {
        collected, // adds nothing: collected before
        add,       // add the records from firstByte on, as `kind`
        ask,       // an anomaly or equal content: added only when the user says so
        refuse,    // cannot be decided without a terminal
    } verdict = Verdict::add;
    BatchKind kind = BatchKind::added;
    long long firstByte = 0;
    std::string message; // what the store does, or why not: one line for the person collecting
};

// The line chain of an earlier batch after line `line` (1-based); nullopt
// when that batch has fewer lines.
using ChainLookup = std::function<std::optional<std::uint64_t>(long long batch, long long line)>;

// Decides delivery `facts` of a data file in `mode` against the earlier
// deliveries of its table (every terminal, in the order they were added).
// With `asNew`, what would be asked is added as BatchKind::asNew.
DeliveryDecision decide_delivery(DeliveryMode mode, const DeliveryFacts& facts,
                                 const std::vector<StoredDelivery>& earlier, const ChainLookup& chain, bool asNew);

// The scope a decision needs to hold while its delivery is added: a tail
// of a named terminal rests on that terminal's deliveries only; a whole
// delivery is checked against every terminal's content, and one without a
// terminal against every delivery. What adds nothing needs no more than
// the terminal's own.
DeliveryScope decision_scope(const DeliveryDecision& decision, const std::string& terminal);

// The order deliveries given in one run are taken in, the order they
// arrived: by the receiver's " (2)", " (3)" suffix (none first), then by
// modification time, then as given. Returns indexes into `names`/`mtimes`.
std::vector<std::size_t> arrival_order(const std::vector<std::string>& names,
                                       const std::vector<std::optional<long long>>& mtimes);
// The same for files on disk: their names, and their modification times as
// the file system has them (none for a file that cannot be read).
std::vector<std::size_t> arrival_order_of(const std::vector<std::filesystem::path>& files);

} // namespace formwick
