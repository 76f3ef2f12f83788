// Writing decoded records as a table: CSV (RFC 4180: fields with the
// separator, a quote or a line end quoted, quotes doubled, lines ending in
// CR LF), TSV (tab, backslash, CR and LF written as \t \\ \r \n) or JSON
// lines (one object a line, keys the column names).
#pragma once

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
};

// "csv", "tsv", "jsonl"; nothing for another name.
std::optional<TableFormat> table_format_named(std::string_view name);

class TableWriter {
public:
    TableWriter(const TableOptions& options, std::vector<std::string> columns);

    // The BOM (when asked for) and the header line; JSON lines have none.
    void header(std::string& out) const;
    // One row appended to `out`: `values`, then `more`, a value per column.
    void row(std::string& out, const std::vector<std::string>& values,
             std::initializer_list<std::string_view> more = {}) const;

private:
    TableOptions options_;
    std::vector<std::string> columns_;
    std::vector<std::string> jsonKeys_; // "\"name\":" per column
};

// A whole table as text (header and rows), as the windows export it.
std::string table_text(const TableOptions& options, const std::vector<std::string>& columns,
                       const std::vector<std::vector<std::string>>& rows);

} // namespace formwick
