// What a collection store holds, read: its data tables with their labelled
// columns, its deliveries, the rows of a table streamed, and the lookup
// files stored beside them (each version with the time it was stored). The
// report and the windows read a store through this interface only, so a
// store on a database server serves them as the embedded file does.
//
// Lookup files are kept in tables of their own:
//   lookup_versions  id (ascending in the order stored), lookup_table, file,
//                    sha256, stored_at (UTC "2026-12-13T14:05:09Z"), records
//   lookup_labels    lookup_table, position, name, label, kind, is_key
//   lookup_<NAME>    one per lookup file ("lookup_Articles"): a text column
//                    per field, named by its field reference ("Look 1-1"),
//                    then version (the lookup_versions row it belongs to)
#pragma once

#include "collect/table_columns.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formwick {

struct StoredTable {
    std::string name;                 // "Counts"
    std::vector<TableColumn> columns; // the record columns, labelled
};

// One delivery as the store's batches table keeps it.
struct DeliveryRow {
    long long batch = 0;
    std::string table, terminal, kind, file, receivedAt;
    long long records = 0;
};

// Where a row came from.
struct RowOrigin {
    long long batch = 0;         // 0 where the store names no batch per row
    std::string_view terminal;
    std::string_view receivedAt; // UTC "2026-12-13T14:05:09Z"
};

// The values of the asked columns (an SQL NULL as empty); false stops.
using StoredRowCallback = std::function<bool(const std::vector<std::string>& values, const RowOrigin& origin)>;

struct StoredLookup {
    std::string table;                // "lookup_Articles"
    std::vector<TableColumn> columns; // labelled as the definition's Lookup lines show them
    std::size_t keyColumn = 0;
};

// Which rows a window shows: those of one terminal, of one day (the
// record's day, see record_day.h) and holding a text in one of their
// columns (ignoring the case of A to Z); an empty part takes every row.
struct RowFilter {
    std::string terminal, day, text;
};

// The order rows are shown in: by a column (numbers by value, the rest as
// text; empty values first), else as they were added; ties as added.
struct RowOrder {
    int column = -1; // an index into the columns asked for; -1: as added
    bool descending = false;
};

// A row shown: its id (see row_ids), the asked columns' values and where
// it came from.
struct ShownRow {
    long long id = 0;
    std::vector<std::string> values;
    std::string terminal, receivedAt;
};

struct LookupVersion {
    long long id = 0;
    std::string file, sha256, storedAt;
    long long records = 0;
};

class CollectionReader {
public:
    virtual ~CollectionReader() = default;
    const std::string& error() const { return error_; }

    // The store in words for a person, never with a password.
    virtual std::string description() const = 0;

    virtual bool data_tables(std::vector<StoredTable>& out) = 0;
    // Every delivery of every table, in the order they were added.
    virtual bool deliveries(std::vector<DeliveryRow>& out) = 0;
    // The rows of `table` in the order they were added, `columns` of each.
    virtual bool scan_rows(const std::string& table, const std::vector<std::string>& columns,
                           const StoredRowCallback& row) = 0;

    // A window's pages of rows. row_ids gives the ids of the rows of `table`
    // that pass `filter`, in `order` (over `columns`, the table's columns or
    // some of them); rows_by_id then reads a page of them as asked. A store
    // on a database does the filtering and sorting itself; the bodies here
    // do them over scan_rows, with a row's id its place in that scan (from 1).
    // A row whose id names none any more comes back with empty values.
    virtual bool row_ids(const std::string& table, const std::vector<TableColumn>& columns, const RowFilter& filter,
                         const RowOrder& order, std::vector<long long>& ids);
    virtual bool rows_by_id(const std::string& table, const std::vector<TableColumn>& columns,
                            const std::vector<long long>& ids, std::vector<ShownRow>& out);
    // The days the rows of `table` fall on, ascending, each once.
    virtual bool row_days(const std::string& table, const std::vector<TableColumn>& columns, std::vector<std::string>& out);

    virtual bool lookups(std::vector<StoredLookup>& out) = 0;
    // The versions of a lookup, oldest first.
    virtual bool lookup_versions(const std::string& table, std::vector<LookupVersion>& out) = 0;
    virtual bool scan_lookup(const std::string& table, long long version,
                             const std::function<bool(const std::vector<std::string>& values)>& row) = 0;

protected:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

private:
    std::string error_;
};

// Adds lookup files to a store.
class LookupStore {
public:
    virtual ~LookupStore() = default;
    const std::string& error() const { return error_; }

    // Stores `rows` as a new version of `lookup` (one transaction), stored at
    // `storedAt`; a file equal to the latest version stored adds nothing and
    // gives that version's id, with `added` false.
    virtual bool add_lookup(const StoredLookup& lookup, const std::vector<std::vector<std::string>>& rows,
                            const std::string& file, const std::string& sha256, const std::string& storedAt,
                            long long& version, bool& added) = 0;

protected:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

private:
    std::string error_;
};

} // namespace formwick
