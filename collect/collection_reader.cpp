// The window's row pages for a reader that only scans: filtering and
// sorting done here over scan_rows.
#include "collect/collection_reader.h"

#include "collect/record_day.h"
#include "collect/row_match.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace formwick {

namespace {

// The column names scan_rows is asked for, in the order of `columns`, so each callback's values
// line up with the column indexes row_ids and rows_by_id use.
std::vector<std::string> names_of(const std::vector<TableColumn>& columns) {
    std::vector<std::string> names;
    for (const TableColumn& c : columns) names.push_back(c.name);
    return names;
}

} // namespace

// A row's id is its place in one full scan, counted before any filter is applied, so the same row
// keeps the same id whatever filter or order is asked.
bool CollectionReader::row_ids(const std::string& table, const std::vector<TableColumn>& columns, const RowFilter& filter,
                               const RowOrder& order, std::vector<long long>& ids) {
    ids.clear();
    const int dateColumn = record_date_column(columns);
    const bool sorted = order.column >= 0 && order.column < static_cast<int>(columns.size());
    std::vector<std::string> keys; // the sorted column's value of each row kept
    // Every scanned row counts, kept or not, so kept ids can skip numbers: with three rows and the
    // second filtered out, the ids are 1 and 3.
    long long place = 0;
    const bool ok = scan_rows(table, names_of(columns), [&](const std::vector<std::string>& values, const RowOrigin& origin) {
        ++place;
        if (!filter.terminal.empty() && origin.terminal != filter.terminal) return true;
        // The day comes from the date column's value when the columns have one, else from an empty
        // value, together with the row's received time.
        if (!filter.day.empty() &&
            record_day(dateColumn < 0 ? std::string_view() : values[static_cast<std::size_t>(dateColumn)],
                       std::string(origin.receivedAt)) != filter.day)
            return true;
        if (!filter.text.empty() && !row_holds_text(values, filter.text)) return true;
        ids.push_back(place);
        // keys grows only alongside ids, so keys[i] always belongs to ids[i].
        if (sorted) keys.push_back(values[static_cast<std::size_t>(order.column)]);
        return true;
    });
    // Without a sort column the scan order already is the order added, and descending only
    // reverses it; a failed scan returns false with whatever ids were gathered.
    if (!ok || !sorted) {
        if (ok && order.descending) std::reverse(ids.begin(), ids.end());
        return ok;
    }
    // Positions are sorted instead of ids so each key stays paired with its id; stable_sort keeps
    // ties in the order added, even when descending.
    std::vector<std::size_t> at(ids.size());
    for (std::size_t i = 0; i < at.size(); ++i) at[i] = i;
    // The column's kind decides whether compare_values compares the keys as numbers or as text.
    const bool numbers = columns[static_cast<std::size_t>(order.column)].kind == ColumnKind::number;
    std::stable_sort(at.begin(), at.end(), [&](std::size_t a, std::size_t b) {
        const int c = compare_values(keys[a], keys[b], numbers);
        return order.descending ? c > 0 : c < 0;
    });
    std::vector<long long> sortedIds(ids.size());
    for (std::size_t i = 0; i < at.size(); ++i) sortedIds[i] = ids[at[i]];
    ids = std::move(sortedIds);
    return true;
}

bool CollectionReader::rows_by_id(const std::string& table, const std::vector<TableColumn>& columns,
                                  const std::vector<long long>& ids, std::vector<ShownRow>& out) {
    // A row gone since the ids were read stays empty.
    out.assign(ids.size(), ShownRow{0, std::vector<std::string>(columns.size()), {}, {}});
    // One id may be asked for more than once, and each of its positions in `ids` gets its own copy
    // of the row.
    std::unordered_map<long long, std::vector<std::size_t>> wanted;
    for (std::size_t i = 0; i < ids.size(); ++i) wanted[ids[i]].push_back(i);
    // The scan stops once the highest id asked for is read: ids {5, 2} stop it after row 5; with
    // no ids, last is 0 and the first row ends it.
    const long long last = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
    long long place = 0;
    return scan_rows(table, names_of(columns), [&](const std::vector<std::string>& values, const RowOrigin& origin) {
        // place is counted up before the lookup, so ids start at 1, matching the counting in
        // row_ids over the same scan order.
        const auto at = wanted.find(++place);
        if (at != wanted.end())
            for (std::size_t i : at->second)
                out[i] = ShownRow{place, values, std::string(origin.terminal), std::string(origin.receivedAt)};
        return place < last;
    });
}

bool CollectionReader::row_days(const std::string& table, const std::vector<TableColumn>& columns,
                                std::vector<std::string>& out) {
    const int dateColumn = record_date_column(columns);
    std::vector<std::string> names;
    // With no date column no column is asked for, values come back empty, and every row takes the
    // received-time branch.
    if (dateColumn >= 0) names.push_back(columns[static_cast<std::size_t>(dateColumn)].name);
    std::set<std::string> days;
    std::string lastReceived, lastDay;
    const bool ok = scan_rows(table, names, [&](const std::vector<std::string>& values, const RowOrigin& origin) {
        if (!values.empty() && whole_date(values[0])) {
            days.insert(values[0]);
        } else if (origin.receivedAt != lastReceived || lastDay.empty()) {
            lastReceived.assign(origin.receivedAt);
            lastDay = local_day(lastReceived);
            days.insert(lastDay);
        }
        return true;
    });
    // The set already holds each day once, in ascending order.
    out.assign(days.begin(), days.end());
    return ok;
}

} // namespace formwick
