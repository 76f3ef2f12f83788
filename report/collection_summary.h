// What a collection shows, summed up from its store through the reading
// interface: records per day and terminal, the deliveries, per number
// column its total, smallest and largest per day, per key column the keys
// with the most records and the largest totals (with their descriptions
// from the lookup), and, when a lookup holds an expected quantity, the
// count against it. One pass over the rows; the report shows this
// summary.
#pragma once

#include "collect/collection_reader.h"
#include "collect/record_day.h"
#include "model/parameters.h"

#include <optional>
#include <string>
#include <vector>

namespace formwick {

struct SummaryOptions {
    const CParameters* definition = nullptr; // labels the keys' lookups; optional
    std::string table;                       // the data table; empty: the definition's first, else the store's first
    std::string from, to;                    // days "2026-12-13", inclusive; empty: open
    std::string counted, expected;           // a label or a name; empty: chosen (see summarize_collection)
    std::size_t topKeys = 50;
};

struct NumberDay {
    std::string day;
    long long values = 0;
    double total = 0, smallest = 0, largest = 0;
};

struct NumberSummary {
    TableColumn column;
    std::vector<NumberDay> days;
    NumberDay all; // over the whole period (its day empty)
};

struct KeyRow {
    std::string key, description;
    long long records = 0;
    std::vector<double> totals; // one per number column, in the order of `numbers`
};

struct KeySummary {
    TableColumn column;
    long long distinct = 0;
    std::vector<KeyRow> mostRecords;   // at most topKeys
    std::vector<KeyRow> largestTotals; // by the counted (or first number) column; at most topKeys
};

struct CountedRow {
    std::string key, description;
    std::optional<double> expected, counted; // nothing: never expected / never counted
    double difference() const { return counted.value_or(0) - expected.value_or(0); }
};

struct CountedSummary {
    std::string countedLabel, expectedLabel, lookupFile, lookupStoredAt;
    std::string countedName, expectedName; // the columns' names: "Var 2", "Look 1-3"
    std::vector<CountedRow> rows; // the largest differences first
    long long expectedNeverCounted = 0, countedNeverExpected = 0, differing = 0;
    double expectedTotal = 0, countedTotal = 0;
};

struct CollectionSummary {
    std::string table;
    std::vector<TableColumn> columns;
    std::string firstDay, lastDay; // of the records in the period
    long long records = 0;         // rows in the period, as delivered
    long long currentRecords = 0;  // of them, those a count sums: snapshots only their terminal's latest
    std::vector<std::string> days, terminals;
    std::vector<std::vector<long long>> recordsPerDay; // [terminal][day]
    std::vector<DeliveryRow> deliveries;               // of the table, in the period
    std::vector<NumberSummary> numbers;
    std::vector<KeySummary> keys;
    std::optional<CountedSummary> counted;
    std::vector<std::string> notes; // what was chosen or could not be done, for the reader
};

// Reads the store once. A day is the record's own date where the records
// carry one, else the local date of receipt. Without `counted`, the first
// number column is counted; without `expected`, a lookup column (not the
// key) whose every value is a number is taken when there is one. Keys match
// as trimmed text, leading zeros kept; the lookup version that applies is
// the latest stored before the period's last delivery. False with `error`
// when the store cannot be read or a named column is not there.
bool summarize_collection(CollectionReader& store, const SummaryOptions& options, CollectionSummary& out,
                          std::string& error);

} // namespace formwick
