/*
 * Writes the rows shown of a stored table as CSV or as a workbook, and saves the HTML report. Both
 * row exports go through each_row. each_row fetches the chosen ids from the store in pages and
 * appends each row's terminal and receipt time, matching the two columns that exported_columns
 * adds. The CSV export buffers text, writes it through AtomicFile in chunks, and commits only
 * after every row is written. The workbook export adds an extra sheet when a counted summary is
 * given.
 */
#include "report/collection_exports.h"

#include "base/atomic_file.h"
#include "collect/workbook_writer.h"
#include "report/bar_chart.h"

#include <algorithm>

namespace formwick {

namespace {

// Rows read from the store at a time.
constexpr std::size_t kPage = 4096;

// Calls `each` with the values of every row (the record's, terminal,
// received), page by page; false with the store's error.
bool each_row(CollectionReader& store, const StoredRowsChoice& rows, std::string& error,
              const std::function<bool(const std::vector<std::string>&)>& each) {
    // `page` and `ids` are reused for each page. For example, 10000 ids are read as 0..4095,
    // 4096..8191 and 8192..9999.
    std::vector<ShownRow> page;
    std::vector<long long> ids;
    for (std::size_t at = 0; at < rows.ids.size(); at += kPage) {
        ids.assign(rows.ids.begin() + static_cast<std::ptrdiff_t>(at),
                   rows.ids.begin() + static_cast<std::ptrdiff_t>(std::min(at + kPage, rows.ids.size())));
        if (!store.rows_by_id(rows.table, rows.columns, ids, page)) return error = store.error(), false;
        for (ShownRow& r : page) {
            // The two fields are moved out because the page is refilled on the next round. Their
            // order must match exported_columns.
            r.values.push_back(std::move(r.terminal));
            r.values.push_back(std::move(r.receivedAt));
            // A callback that returns false stops the walk. The callback sets `error` itself.
            if (!each(r.values)) return false;
        }
    }
    return true;
}

} // namespace

std::vector<TableColumn> exported_columns(const std::vector<TableColumn>& columns) {
    std::vector<TableColumn> out = columns;
    // These two columns follow the record's own, in the same order in which each_row appends the
    // values.
    out.push_back({"terminal", "Terminal", ColumnKind::text});
    out.push_back({"received_at", "Received", ColumnKind::text});
    return out;
}

bool export_rows_csv(CollectionReader& store, const StoredRowsChoice& rows, const TableOptions& options,
                     const std::filesystem::path& target, std::string& error) {
    AtomicFile file;
    if (FileResult r = file.open(target); !r) return error = r.why, false;
    const TableWriter writer(options, exported_columns(rows.columns));
    std::string text;
    writer.header(text);
    const bool read = each_row(store, rows, error, [&](const std::vector<std::string>& values) {
        writer.row(text, values);
        // Text is flushed once the buffer reaches 1 MiB (1 << 20 bytes), which bounds memory for
        // large exports.
        if (text.size() < (1 << 20)) return true;
        const FileResult r = file.write(text);
        text.clear();
        return r ? true : (error = r.why, false);
    });
    if (!read) return false; // the file is abandoned with the writer
    // Writes whatever is left below the threshold, then commits.
    if (FileResult r = file.write(text); !r) return error = r.why, false;
    if (FileResult r = file.commit(); !r) return error = r.why, false;
    return true;
}

bool export_rows_workbook(CollectionReader& store, const StoredRowsChoice& rows, const CountedSummary* counted,
                          const std::filesystem::path& target, std::string& error) {
    WorkbookWriter book;
    if (!book.open(target) || !book.add_table(rows.table, exported_columns(rows.columns)))
        return error = book.error(), false;
    if (!each_row(store, rows, error, [&](const std::vector<std::string>& values) {
            // The `|| (error = ..., false)` form records the writer's error only when add_row
            // fails.
            return book.add_row(values) || (error = book.error(), false);
        }))
        return false;
    if (counted) {
        if (!book.add_table("Counted against expected", {{"key", "Key", ColumnKind::text},
                                                         {"description", "Description", ColumnKind::text},
                                                         {"expected", "Expected", ColumnKind::number},
                                                         {"counted", "Counted", ColumnKind::number},
                                                         {"difference", "Difference", ColumnKind::number}}))
            return error = book.error(), false;
        // A key that was never expected or never counted is written as a phrase instead of a
        // number. The difference uses chart_number, like the chart values.
        for (const CountedRow& r : counted->rows)
            if (!book.add_row({r.key, r.description, r.expected ? chart_number(*r.expected) : "never expected",
                               r.counted ? chart_number(*r.counted) : "never counted", chart_number(r.difference())}))
                return error = book.error(), false;
    }
    return book.finish() || (error = book.error(), false);
}

bool save_report(const CollectionSummary& summary, const ReportFacts& facts, const std::filesystem::path& target,
                 std::string& error) {
    // The page is built in memory first and then handed whole to replace_file.
    const FileResult r = replace_file(target, html_report(summary, facts));
    return r ? true : (error = r.why, false);
}

} // namespace formwick
