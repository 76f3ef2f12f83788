/*
 * Writes a collection summary into a workbook through WorkbookWriter. write_summary_workbook opens
 * the target, adds the counted-against-expected sheet when the summary has one, then adds one
 * sheet per key field, and finally finishes the book. Each sheet helper declares its table's
 * columns before adding any row. Every call stops at the first failing writer call, so later
 * sheets and finish are skipped and the writer's error is passed back.
 */
#include "report/summary_workbook.h"

#include "collect/workbook_writer.h"

#include <charconv>

namespace formwick {

namespace {

// A number as the shortest text that reads back as the same double, so
// the sheet holds exactly what was summed.
std::string number_text(double v) {
    // A double's shortest round-trip text is at most 24 characters, so 32 bytes are always enough
    // for to_chars.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// An absent value becomes empty cell text rather than 0, so a missing side stays blank in the
// sheet.
std::string optional_number(const std::optional<double>& v) { return v ? number_text(*v) : std::string(); }

// The sheet is named after the key field's label. The total columns follow the order of `numbers`,
// and each row's totals are written in their own order, so the two must line up.
bool key_sheet(WorkbookWriter& book, const KeySummary& keys, const std::vector<NumberSummary>& numbers) {
    std::vector<TableColumn> columns = {{"key", keys.column.label, ColumnKind::text},
                                        {"description", "Description", ColumnKind::text},
                                        {"records", "Records", ColumnKind::number}};
    for (const NumberSummary& n : numbers) columns.push_back({n.column.name, "Total " + n.column.label, ColumnKind::number});
    if (!book.add_table(keys.column.label, columns)) return false;
    // Reused for each row; every row reassigns it before the totals are appended.
    std::vector<std::string> values;
    for (const KeyRow& r : keys.mostRecords) {
        values = {r.key, r.description, std::to_string(r.records)};
        for (double t : r.totals) values.push_back(number_text(t));
        if (!book.add_row(values)) return false;
    }
    return true;
}

bool counted_sheet(WorkbookWriter& book, const CountedSummary& c) {
    if (!book.add_table(kCountedSheet, {{"key", "Key", ColumnKind::text},
                                        {"description", "Description", ColumnKind::text},
                                        {"expected", "Expected", ColumnKind::number},
                                        {"counted", "Counted", ColumnKind::number},
                                        {"difference", "Difference", ColumnKind::number},
                                        {"note", "Note", ColumnKind::text}}))
        return false;
    for (const CountedRow& r : c.rows) {
        // When both sides are absent, the counted check comes first, so the row says "never
        // counted".
        const char* note = !r.counted ? "never counted" : !r.expected ? "never expected" : "";
        if (!book.add_row({r.key, r.description, optional_number(r.expected), optional_number(r.counted),
                           number_text(r.difference()), note}))
            return false;
    }
    return true;
}

} // namespace

// The counted sheet always comes before the key sheets, and the key sheets follow the order of
// summary.keys.
bool write_summary_workbook(const CollectionSummary& summary, const std::filesystem::path& target, std::string& error) {
    WorkbookWriter book;
    bool ok = book.open(target);
    if (ok && summary.counted) ok = counted_sheet(book, *summary.counted);
    for (std::size_t k = 0; ok && k < summary.keys.size(); ++k) ok = key_sheet(book, summary.keys[k], summary.numbers);
    // finish is called only when opening and every sheet succeeded.
    ok = ok && book.finish();
    if (!ok) error = book.error();
    return ok;
}

} // namespace formwick
