// Where collected records are kept: a table per data file with a column per
// record column plus the terminal and the time of adding, and a list of the
// files added (batches). An interface, so that another database can take
// the place of the embedded one without touching the commands.
#pragma once

#include <string>
#include <vector>

namespace formwick {

// A file added earlier to a table from a terminal.
struct EarlierBatch {
    long long size = 0;
    std::string sha256;
};

// What is known of a file being added.
struct BatchInfo {
    std::string table;      // the data file's table
    std::string file;       // the file's name as it arrived
    std::string terminal;   // the port it came over, or the name given
    std::string receivedAt; // UTC, "2026-12-13T14:05:09Z"
    std::string sha256;     // of the whole file
    long long size = 0;     // of the whole file
    long long firstByte = 0; // where the records added begin (after bytes collected before)
    long long records = 0;
};

class CollectionStore {
public:
    virtual ~CollectionStore() = default;

    // Every failure leaves the reason in error(): what failed, in words a
    // user can act on (read-only, locked, damaged, disk full).
    const std::string& error() const { return error_; }

    // The files added to `table` from `terminal`, largest first.
    virtual bool earlier_batches(const std::string& table, const std::string& terminal,
                                 std::vector<EarlierBatch>& out) = 0;

    // Adding one file is one transaction: begin (which creates the table
    // with `columns` or checks that it has them, naming the columns that
    // differ), rows, then finish; abandon (or a failure anywhere) leaves the
    // store as it was.
    virtual bool begin_file(const BatchInfo& batch, const std::vector<std::string>& columns) = 0;
    virtual bool add_row(const std::vector<std::string>& values, const std::string& file, long long line) = 0;
    virtual bool finish_file(const BatchInfo& batch) = 0;
    virtual void abandon_file() = 0;

protected:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

private:
    std::string error_;
};

} // namespace formwick
