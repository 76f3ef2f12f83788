/*
 * Builds a CollectionSummary of one stored data table over the days from options.from to
 * options.to. It picks the table and reads its deliveries to find each terminal's latest snapshot.
 * A single scan of the rows then counts records per terminal and day, gathers per-day statistics
 * for number columns, and gathers per-key counts and totals for text columns. Lookups as of the
 * period's last receipt then describe keys and supply the expected quantities that one number
 * column's per-key totals are compared against. Every store failure returns false with the store's
 * error. Choices made in place of failing are added to out.notes.
 */
#include "report/collection_summary.h"

#include "collect/data_file_names.h"
#include "collect/record_day.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <strings.h>
#include <unordered_map>

namespace formwick {

namespace {

// Strips spaces and tabs at the front, and also CR and LF at the back.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return std::string(s);
}

// The whole trimmed text must parse. A leading '+' is removed first, because from_chars does not
// accept it. Infinities and NaN are rejected. So " +12.5 " gives 12.5, while "12kg" fails.
bool number_of(std::string_view s, double& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Case is ignored through strcasecmp.
bool same_text(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

// The column named or labelled `wanted` among `columns`, or -1.
int column_called(const std::vector<TableColumn>& columns, const std::string& wanted) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (same_text(columns[i].label, wanted)) return static_cast<int>(i);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (same_text(columns[i].name, wanted)) return static_cast<int>(i);
    return -1;
}

// For example, a column with label "Quantity" and name "qty" shows as "Quantity (qty)".
std::string column_text(const TableColumn& c) { return c.label == c.name ? c.name : c.label + " (" + c.name + ")"; }

struct KeyStats {
    long long records = 0;
    // One total per entry of `numbers`, in the same order.
    std::vector<double> totals;
};

// A lookup as it applies to the period: its rows by trimmed key.
struct AppliedLookup {
    StoredLookup lookup;
    LookupVersion version;
    std::unordered_map<std::string, std::vector<std::string>> rows;
    // The first non-key column whose values are not all numbers.
    int description = -1; // the column that describes a key
    // True for a column only when it holds at least one non-empty value and every non-empty value
    // parses as a number.
    std::vector<bool> allNumbers;
};

bool load_lookups(CollectionReader& store, const std::string& lastReceipt, std::vector<AppliedLookup>& out,
                  std::string& error) {
    std::vector<StoredLookup> lookups;
    if (!store.lookups(lookups)) return error = store.error(), false;
    for (StoredLookup& l : lookups) {
        std::vector<LookupVersion> versions;
        if (!store.lookup_versions(l.table, versions)) return error = store.error(), false;
        if (versions.empty()) continue;
        // Takes the last version in the store's order whose storedAt sorts at or before
        // `lastReceipt`. With an empty `lastReceipt`, that is simply the last version; when none
        // qualifies, it is the first.
        const LookupVersion* chosen = &versions.front();
        for (const LookupVersion& v : versions)
            if (lastReceipt.empty() || v.storedAt <= lastReceipt) chosen = &v;
        AppliedLookup applied{l, *chosen, {}, -1, std::vector<bool>(l.columns.size(), true)};
        std::vector<bool> seen(l.columns.size(), false);
        const bool ok = store.scan_lookup(l.table, chosen->id, [&](const std::vector<std::string>& values) {
            // Rows too short to hold the key column are skipped.
            if (l.keyColumn >= values.size()) return true;
            for (std::size_t i = 0; i < values.size() && i < l.columns.size(); ++i) {
                double n = 0;
                if (values[i].empty()) continue;
                seen[i] = true;
                if (!number_of(values[i], n)) applied.allNumbers[i] = false;
            }
            // emplace keeps the first row when a key repeats.
            applied.rows.emplace(trimmed(values[l.keyColumn]), values);
            return true;
        });
        if (!ok) return error = store.error(), false;
        for (std::size_t i = 0; i < l.columns.size(); ++i) {
            // A column that is empty in every row is not treated as numeric.
            if (!seen[i]) applied.allNumbers[i] = false;
            if (applied.description < 0 && i != l.keyColumn && !applied.allNumbers[i])
                applied.description = static_cast<int>(i);
        }
        out.push_back(std::move(applied));
    }
    return true;
}

std::string description_of(const AppliedLookup* lookup, const std::string& key) {
    // Returns empty when there is no lookup, no describing column, or no row with this key.
    if (!lookup || lookup->description < 0) return {};
    const auto at = lookup->rows.find(key);
    return at == lookup->rows.end() ? std::string() : at->second[static_cast<std::size_t>(lookup->description)];
}

} // namespace

bool summarize_collection(CollectionReader& store, const SummaryOptions& options, CollectionSummary& out,
                          std::string& error) {
    // Cleared first, so a failed call leaves no stale results from an earlier summary.
    out = CollectionSummary{};
    std::vector<StoredTable> tables;
    if (!store.data_tables(tables)) return error = store.error(), false;
    if (tables.empty()) return error = "the store holds no collected records yet", false;
    auto table_named = [&](const std::string& name) {
        return std::find_if(tables.begin(), tables.end(), [&](const StoredTable& t) { return t.name == name; });
    };
    auto table = tables.end();
    if (!options.table.empty()) {
        table = table_named(options.table);
        if (table == tables.end()) return error = "the store holds no records of " + options.table, false;
    } else {
        // With no table named, the first data file of the definition that has a table is used;
        // otherwise the store's first table.
        if (options.definition)
            for (int i = 0; i < kDataFileCount && table == tables.end(); ++i)
                table = table_named(collection_table_name(*options.definition, i));
        if (table == tables.end()) table = tables.begin();
        if (tables.size() > 1) out.notes.push_back("The store holds records of " + std::to_string(tables.size()) +
                                                   " data files; this report shows " + table->name + ".");
    }
    out.table = table->name;
    out.columns = table->columns;
    const std::vector<TableColumn>& columns = out.columns;

    // The deliveries of the period, and each terminal's latest snapshot in it.
    std::vector<DeliveryRow> deliveries;
    if (!store.deliveries(deliveries)) return error = store.error(), false;
    std::map<std::string, long long> latestSnapshot;
    std::unordered_map<long long, bool> currentBatch;
    std::string lastReceipt;
    // Only this table's deliveries whose local day falls in the period are kept. `lastReceipt` is
    // the largest receivedAt string among them.
    for (const DeliveryRow& d : deliveries) {
        if (d.table != out.table) continue;
        const std::string day = local_day(d.receivedAt);
        if ((!options.from.empty() && day < options.from) || (!options.to.empty() && day > options.to)) continue;
        out.deliveries.push_back(d);
        lastReceipt = std::max(lastReceipt, d.receivedAt);
        if (d.kind == "snapshot") latestSnapshot[d.terminal] = std::max(latestSnapshot[d.terminal], d.batch);
    }
    for (const DeliveryRow& d : deliveries)
        if (d.table == out.table && d.kind == "snapshot") currentBatch[d.batch] = latestSnapshot[d.terminal] == d.batch;

    const int dateColumn = record_date_column(columns);
    std::vector<std::size_t> numbers, keys;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].kind == ColumnKind::number) numbers.push_back(i);
        else if (columns[i].kind == ColumnKind::text) keys.push_back(i);
    }
    // By default, the first number column is the one counted.
    int countedNumber = numbers.empty() ? -1 : 0; // index into `numbers`
    if (!options.counted.empty()) {
        const int c = column_called(columns, options.counted);
        const auto at = std::find(numbers.begin(), numbers.end(), static_cast<std::size_t>(c));
        if (c < 0 || at == numbers.end())
            return error = "--counted " + options.counted + ": the records have no number column of that label or name", false;
        countedNumber = static_cast<int>(at - numbers.begin());
    }

    // One pass over the rows.
    std::vector<std::string> names;
    for (const TableColumn& c : columns) names.push_back(c.name);
    std::map<std::string, std::map<std::string, long long>> perTerminalDay; // terminal -> day -> records
    std::vector<std::map<std::string, NumberDay>> numberDays(numbers.size());
    std::vector<std::unordered_map<std::string, KeyStats>> keyStats(keys.size());
    std::string lastReceived, lastReceivedDay;
    std::vector<double> parsed(numbers.size());
    std::vector<bool> present(numbers.size());
    const bool ok = store.scan_rows(out.table, names, [&](const std::vector<std::string>& values, const RowOrigin& origin) {
        std::string day;
        // A row's day is its own date column when that holds a whole date; otherwise it is the
        // local day on which it was received.
        if (dateColumn >= 0 && whole_date(values[static_cast<std::size_t>(dateColumn)]))
            day = values[static_cast<std::size_t>(dateColumn)];
        else {
            // local_day is computed again only when the receipt time changes from the previous
            // row.
            if (origin.receivedAt != lastReceived) {
                lastReceived.assign(origin.receivedAt);
                lastReceivedDay = local_day(lastReceived);
            }
            day = lastReceivedDay;
        }
        if ((!options.from.empty() && day < options.from) || (!options.to.empty() && day > options.to)) return true;
        // `records` counts every row in the period. `currentRecords` and all the statistics below
        // leave out rows from superseded snapshot batches. Rows whose batch is not a snapshot are
        // absent from currentBatch and count as current.
        ++out.records;
        ++perTerminalDay[std::string(origin.terminal)][day];
        if (out.firstDay.empty() || day < out.firstDay) out.firstDay = day;
        if (day > out.lastDay) out.lastDay = day;
        const auto current = currentBatch.find(origin.batch);
        if (current != currentBatch.end() && !current->second) return true; // an earlier snapshot
        ++out.currentRecords;
        for (std::size_t n = 0; n < numbers.size(); ++n) {
            present[n] = number_of(values[numbers[n]], parsed[n]);
            // An unparsed value is left out of the day statistics and adds 0 to the key totals.
            if (!present[n]) {
                parsed[n] = 0;
                continue;
            }
            NumberDay& d = numberDays[n][day];
            // The first value of a day sets both the smallest and the largest.
            if (d.values == 0) d.smallest = d.largest = parsed[n];
            d.smallest = std::min(d.smallest, parsed[n]);
            d.largest = std::max(d.largest, parsed[n]);
            d.total += parsed[n];
            ++d.values;
        }
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // Keys are trimmed, so " A1" and "A1" count together.
            KeyStats& s = keyStats[k][trimmed(values[keys[k]])];
            if (s.totals.empty()) s.totals.assign(numbers.size(), 0);
            ++s.records;
            for (std::size_t n = 0; n < numbers.size(); ++n) s.totals[n] += parsed[n];
        }
        return true;
    });
    if (!ok) return error = store.error(), false;

    // Records per day and terminal.
    std::map<std::string, bool> daySet;
    // Terminals and days come out sorted because they come from std::map. recordsPerDay[t][d] is 0
    // for a terminal with nothing on that day.
    for (const auto& [terminal, days] : perTerminalDay) {
        out.terminals.push_back(terminal);
        for (const auto& [day, n] : days) daySet[day] = true;
    }
    for (const auto& [day, unused] : daySet) out.days.push_back(day);
    for (const std::string& terminal : out.terminals) {
        std::vector<long long> row;
        for (const std::string& day : out.days) {
            const auto& days = perTerminalDay[terminal];
            const auto at = days.find(day);
            row.push_back(at == days.end() ? 0 : at->second);
        }
        out.recordsPerDay.push_back(std::move(row));
    }

    for (std::size_t n = 0; n < numbers.size(); ++n) {
        NumberSummary s{columns[numbers[n]], {}, {}};
        for (const auto& [day, d] : numberDays[n]) {
            NumberDay shown = d;
            shown.day = day;
            s.days.push_back(shown);
            // The first day's extremes set the overall smallest and largest.
            if (s.all.values == 0) s.all.smallest = s.all.largest = d.smallest;
            s.all.smallest = std::min(s.all.smallest, d.smallest);
            s.all.largest = std::max(s.all.largest, d.largest);
            s.all.total += d.total;
            s.all.values += d.values;
        }
        out.numbers.push_back(std::move(s));
    }

    std::vector<AppliedLookup> lookups;
    // Lookups are taken as they stood at the last receipt of the period.
    if (!load_lookups(store, lastReceipt, lookups, error)) return false;
    // Each key column's lookup: the one that knows most of its keys.
    std::vector<const AppliedLookup*> keyLookup(keys.size(), nullptr);
    std::vector<long long> keyMatches(keys.size(), 0);
    for (std::size_t k = 0; k < keys.size(); ++k)
        for (const AppliedLookup& l : lookups) {
            long long matches = 0;
            for (const auto& [key, stats] : keyStats[k]) matches += l.rows.count(key);
            // Only a strictly larger count replaces the current choice, so ties keep the earlier
            // lookup. A key column that matches no lookup gets none.
            if (matches > keyMatches[k]) keyMatches[k] = matches, keyLookup[k] = &l;
        }

    for (std::size_t k = 0; k < keys.size(); ++k) {
        KeySummary s{columns[keys[k]], static_cast<long long>(keyStats[k].size()), {}, {}};
        std::vector<KeyRow> rows;
        rows.reserve(keyStats[k].size());
        for (const auto& [key, stats] : keyStats[k]) rows.push_back({key, {}, stats.records, stats.totals});
        const std::size_t top = std::min(options.topKeys, rows.size());
        auto by_records = [](const KeyRow& a, const KeyRow& b) {
            return a.records != b.records ? a.records > b.records : a.key < b.key;
        };
        // Fewest-first is not wanted: most records first, with ties by key. `mostRecords` is
        // copied out before the same vector is reordered by totals.
        std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(top), rows.end(), by_records);
        s.mostRecords.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(top));
        if (countedNumber >= 0) {
            const std::size_t n = static_cast<std::size_t>(countedNumber);
            std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(top), rows.end(),
                              [n](const KeyRow& a, const KeyRow& b) {
                                  return a.totals[n] != b.totals[n] ? a.totals[n] > b.totals[n] : a.key < b.key;
                              });
            s.largestTotals.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(top));
        }
        // `largestTotals` stays empty when there is no counted number column.
        for (std::vector<KeyRow>* list : {&s.mostRecords, &s.largestTotals})
            for (KeyRow& r : *list) r.description = description_of(keyLookup[k], r.key);
        out.keys.push_back(std::move(s));
    }

    // Counted against expected.
    const AppliedLookup* expectedLookup = nullptr;
    int expectedColumn = -1;
    if (!options.expected.empty()) {
        for (const AppliedLookup& l : lookups)
            if (!expectedLookup && (expectedColumn = column_called(l.lookup.columns, options.expected)) >= 0) expectedLookup = &l;
        if (!expectedLookup)
            return error = "--expected " + options.expected + ": no lookup file in the store has a field of that label or name",
                   false;
    } else {
        // With no field named, the first non-key, all-numeric column of any lookup, in store
        // order, is used.
        for (const AppliedLookup& l : lookups)
            for (std::size_t i = 0; i < l.lookup.columns.size() && !expectedLookup; ++i)
                if (i != l.lookup.keyColumn && l.allNumbers[i]) expectedLookup = &l, expectedColumn = static_cast<int>(i);
    }
    if (!expectedLookup) {
        out.notes.push_back(lookups.empty() ? "No lookup file is in the store, so nothing was counted against expected."
                                            : "No lookup field holds an expected quantity (name one with --expected).");
        return true;
    }
    if (countedNumber < 0) {
        out.notes.push_back("The records have no number column to count against expected.");
        return true;
    }
    // The key column counted: the one whose keys the expected lookup knows best.
    int countedKey = -1;
    // Among key columns whose best lookup is the expected one, the one with the most matches is
    // counted. Otherwise it falls back to the first key column.
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keyLookup[k] == expectedLookup && (countedKey < 0 || keyMatches[k] > keyMatches[static_cast<std::size_t>(countedKey)]))
            countedKey = static_cast<int>(k);
    if (countedKey < 0 && !keys.empty()) countedKey = 0;
    if (countedKey < 0) {
        out.notes.push_back("The records have no key column to count against expected.");
        return true;
    }
    CountedSummary c;
    c.countedLabel = column_text(columns[numbers[static_cast<std::size_t>(countedNumber)]]);
    c.expectedLabel = column_text(expectedLookup->lookup.columns[static_cast<std::size_t>(expectedColumn)]);
    c.countedName = columns[numbers[static_cast<std::size_t>(countedNumber)]].name;
    c.expectedName = expectedLookup->lookup.columns[static_cast<std::size_t>(expectedColumn)].name;
    c.lookupFile = expectedLookup->version.file;
    c.lookupStoredAt = expectedLookup->version.storedAt;
    const auto& stats = keyStats[static_cast<std::size_t>(countedKey)];
    for (const auto& [key, row] : expectedLookup->rows) {
        CountedRow r{key, description_of(expectedLookup, key), std::nullopt, std::nullopt};
        double e = 0;
        // An expected value that does not parse counts as 0, so the row still counts as expected.
        if (number_of(row[static_cast<std::size_t>(expectedColumn)], e)) r.expected = e;
        else r.expected = 0;
        const auto at = stats.find(key);
        if (at != stats.end()) r.counted = at->second.totals[static_cast<std::size_t>(countedNumber)];
        c.rows.push_back(std::move(r));
    }
    // Keys counted but absent from the lookup are added with no expected value.
    for (const auto& [key, s] : stats)
        if (!expectedLookup->rows.count(key))
            c.rows.push_back({key, {}, std::nullopt, s.totals[static_cast<std::size_t>(countedNumber)]});
    for (const CountedRow& r : c.rows) {
        c.expectedTotal += r.expected.value_or(0);
        c.countedTotal += r.counted.value_or(0);
        if (!r.counted) ++c.expectedNeverCounted;
        if (!r.expected) ++c.countedNeverExpected;
        // `differing` counts the rows whose difference() is non-zero.
        if (r.difference() != 0) ++c.differing;
    }
    // The largest absolute differences come first, with ties by key.
    std::sort(c.rows.begin(), c.rows.end(), [](const CountedRow& a, const CountedRow& b) {
        const double da = std::abs(a.difference()), db = std::abs(b.difference());
        return da != db ? da > db : a.key < b.key;
    });
    out.counted = std::move(c);
    return true;
}

} // namespace formwick
