// Writing decoded records as a table: CSV (RFC 4180: fields with the
// separator, a quote, a line end or another control character quoted,
// quotes doubled, lines ending in CR LF), TSV (tab, backslash, CR, LF and
// NUL written as \t \\ \r \n \0) or JSON lines (one object a line, keys the
// column names; a number column's values as JSON numbers, empty as null).
// Whatever the values hold, the output is UTF-8: text that is not is read in
// the terminal's code page. Other control characters (a GS1 barcode's group
// separator) pass as they are.
#pragma once

#include "collect/table_columns.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formwick {

enum class TableFormat { csv, tsv, jsonl };

struct TableOptions {
    TableFormat format = TableFormat::csv;
    char separator = ',';   // CSV only
    bool bom = false;       // a UTF-8 byte order mark first, for spreadsheets
    bool labels = true;     // the CSV/TSV header shows the labels; false: the stable names
};

// "csv", "tsv", "jsonl"; nothing for another name.
std::optional<TableFormat> table_format_named(std::string_view name);

class TableWriter {
public:
    TableWriter(const TableOptions& options, std::vector<TableColumn> columns);
    // Columns of text, each labelled by its name.
    TableWriter(const TableOptions& options, const std::vector<std::string>& names);

    // The BOM (when asked for) and the header line; JSON lines have none.
    void header(std::string& out) const;
    // One row appended to `out`: `values`, then `more`, a value per column.
    void row(std::string& out, const std::vector<std::string>& values,
             std::initializer_list<std::string_view> more = {}) const;

private:
    void value(std::string& out, std::string_view v, std::size_t column) const;

    TableOptions options_;
    std::vector<TableColumn> columns_;
    std::vector<std::string> jsonKeys_; // "\"name\":" per column
};

// A whole table as text (header and rows).
std::string table_text(const TableOptions& options, const std::vector<TableColumn>& columns,
                       const std::vector<std::vector<std::string>>& rows);

// Whether `value` is written as a JSON number as it stands: "-?digits(.digits)?"
// without a leading zero before another digit.
bool json_number(std::string_view value);

} // namespace formwick
