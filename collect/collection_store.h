// Where collected records are kept, as an interface: the embedded SQLite
// file and a shared database server implement it, and one contract test
// runs the same table of deliveries through both.
//
// What a store holds (the names are the same in every store):
//
//   batches       one row per delivery added: id (ascending in the order of
//                 adding), data_table, terminal ("" when none was named),
//                 terminal_known (how: see TerminalKnown), kind (see
//                 BatchKind), file (the name as the receiver kept it), size,
//                 mtime (seconds since 1970 UTC, the time the terminal sent;
//                 NULL when unknown), sha256 (64 lowercase hex digits of the
//                 whole file), delivery_id ("" when collected from disk),
//                 received_at (UTC "2026-12-13T14:05:09Z"), records (rows
//                 added), first_byte (where the rows added begin), lines
//                 (lines of the whole file).
//   batch_lines   batch, chain: the line chain of the whole file (below).
//   labels        data_table, position, name, label, kind: each column of
//                 each data table as the definition named it last.
//   <table>       one per data file ("Counts"): a column per record column,
//                 named by its stable name (number columns numeric, the
//                 others text), then batch (the batches row that added it),
//                 file, line (in the file), terminal, received_at.
//   <table>_labelled  a view of <table> whose columns carry the labels.
//   <table>_current   for a data file kept "Update record (sorted)": a view
//                 of the latest row of each terminal and key.
//
// Invariants every implementation keeps:
//   - a delivery is one transaction: its batches row, its batch_lines row
//     and all its rows are stored together or not at all;
//   - begin_delivery() serialises: between it and finish_delivery() or
//     abandon_delivery() no other writer adds to the deliveries its scope
//     names (see DeliveryScope), so the decision taken on the earlier
//     deliveries it returned still holds when the rows go in (two
//     collectors never both add one delivery);
//   - a batches row is never changed or removed once committed, except
//     that its `records` is set when its rows are all in.
#pragma once

#include "collect/table_columns.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace formwick {

// What a delivery added: stored in batches.kind as the text of
// batch_kind_text().
enum class BatchKind {
    tail,      // the records after an earlier delivery it begins with
    added,     // a new delivery: all its records ("new")
    newSeries, // all its records: the terminal started a new series ("new series")
    snapshot,  // the terminal's whole current state ("snapshot")
    asNew,     // refused on its own, added because the user said so ("added as new when asked")
};
const char* batch_kind_text(BatchKind kind);
// What a delivery of the stored kind text was, in words for a person
// ("A new delivery: all its records"); an unknown text as it is.
std::string batch_kind_words(const std::string& kind);

// How the terminal of a delivery was known: batches.terminal_known.
enum class TerminalKnown {
    none,   // "not named": no terminal was given
    named,  // "named": --terminal NAME
    folder, // "folder": --terminal-per-folder, the name of the file's folder
    chosen, // "chosen": chosen or typed in the window
};
const char* terminal_known_text(TerminalKnown how);

// The line chain as batch_lines keeps it: 8 bytes a line, little endian.
std::string chain_bytes(const std::vector<std::uint64_t>& chain);

// One line's value of a chain from its 8 stored bytes.
std::uint64_t chain_value(const unsigned char* eight);

// An earlier delivery of a table, as the batches table keeps it.
struct StoredDelivery {
    long long batch = 0;
    std::string terminal;
    std::string kind; // batch_kind_text() of its kind
    std::string file;
    long long size = 0;
    std::optional<long long> mtime;
    std::string sha256;
    std::string deliveryId;
    std::string receivedAt;
    long long lines = 0;
    long long firstByte = 0;
    long long records = 0;
};

// A delivery about to be added.
struct NewBatch {
    std::string terminal;
    TerminalKnown terminalKnown = TerminalKnown::none;
    BatchKind kind = BatchKind::added;
    std::string file;
    long long size = 0;
    std::optional<long long> mtime;
    std::string sha256;
    std::string deliveryId;
    std::string receivedAt;
    long long firstByte = 0;
    // The line chain: after line i (from 1) of the whole file, the 64-bit
    // FNV-1a of the file's bytes up to and including that line's LF (a
    // last line without one counts too). Stored as 8 bytes a line, little
    // endian, in batch_lines.chain; its length in lines is batches.lines.
    std::vector<std::uint64_t> chain;
};

// Which earlier deliveries the decision on a delivery rests on, and so
// which other writers wait while it is added.
enum class DeliveryScope {
    // Only its own terminal's (a tail): deliveries of other terminals to the
    // same table go in at the same time; those of the same terminal, and
    // any of table scope, wait.
    terminal,
    // Every terminal's (a whole delivery, checked against the content of
    // other terminals' deliveries; or no terminal named): every other
    // writer of the table waits.
    table,
};

// The data file's table a delivery goes to.
struct DataTable {
    std::string name;                 // "Counts"
    std::vector<TableColumn> columns; // the record columns, in order
    std::string keyColumn;            // kept "Update record (sorted)": the key column's name; else ""
};

class CollectionStore {
public:
    virtual ~CollectionStore() = default;

    // Every failure leaves the reason in error(): what failed, in words a
    // user can act on (read-only, locked, damaged, disk full, a table of
    // another layout).
    const std::string& error() const { return error_; }

    // Called (with a line for the person waiting) when another collector
    // holds the store for more than a second, and again when the wait ends.
    void on_waiting(std::function<void(const std::string&)> notice) { waiting_ = std::move(notice); }

    // Begins adding one delivery of `terminal` ("" when none was named) to
    // `table`: opens the transaction, waits for the other writers that
    // `scope` excludes, creates the table with its labels and views or
    // checks that the one there has these columns (naming what differs),
    // and gives every earlier delivery of the table, of every terminal, in
    // the order they were added. A store may serialise more than asked
    // (a file store serialises every writer), never less.
    virtual bool begin_delivery(const DataTable& table, const std::string& terminal, DeliveryScope scope,
                                std::vector<StoredDelivery>& earlier) = 0;

    // Inside a delivery: the line chain of earlier batch `batch` after line
    // `line` (1..its lines); nullopt when it has fewer lines.
    virtual bool line_chain_at(long long batch, long long line, std::optional<std::uint64_t>& digest) = 0;

    // Inside a delivery, once it was decided to add it: stores its batches
    // and batch_lines rows and gives its id, which each row then names.
    virtual bool add_batch(const NewBatch& batch, long long& id) = 0;
    // One record: one value per column of the table (an empty value of a
    // number column is stored as NULL), and its line in the file.
    virtual bool add_row(const std::vector<std::string>& values, long long line) = 0;
    // Sets the batch's records and commits.
    virtual bool finish_delivery(long long records) = 0;
    // Leaves the store as it was before begin_delivery() (also after a
    // failure anywhere in between; harmless when nothing was begun).
    virtual void abandon_delivery() = 0;

    // The terminals named in the store, in order of name (the window offers them).
    virtual bool terminals(std::vector<std::string>& out) = 0;

protected:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    void waiting(const std::string& line) {
        if (waiting_) waiting_(line);
    }

private:
    std::string error_;
    std::function<void(const std::string&)> waiting_;
};

} // namespace formwick
