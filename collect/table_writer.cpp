/*
 * Formats rows of values as CSV, TSV or JSON-lines text appended to a caller's string. A
 * TableWriter is built once per table with its options and columns, and works out each column's
 * JSON key up front. header is called first, then row for each record. Both go through value,
 * which turns text that is not UTF-8 into UTF-8 before the format's escaping. table_text runs that
 * sequence over a whole list of rows.
 */
#include "collect/table_writer.h"

#include "base/utf8_check.h"
#include "collect/record_decoder.h" // record_text_utf8

#include <cstdio>

namespace formwick {

namespace {

// DEL (0x7F) counts as a control character along with every byte below space.
bool control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

void csv_field(std::string& out, std::string_view value, char separator) {
    bool quote = false;
    for (char c : value)
        if (c == separator || c == '"' || control(c)) {
            quote = true;
            break;
        }
    if (!quote) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void tsv_field(std::string& out, std::string_view value) {
    for (char c : value) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
}

void json_string(std::string& out, std::string_view value) {
    out += '"';
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

bool digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

bool json_number(std::string_view value) {
    // "-0.5" and "0" pass, while "007", "1.", ".5" and "-" fail, because the whole part and any
    // fraction each need at least one digit.
    if (!value.empty() && value.front() == '-') value.remove_prefix(1);
    const std::size_t point = value.find('.');
    const std::string_view whole = value.substr(0, point);
    if (!digits(whole) || (whole.size() > 1 && whole.front() == '0')) return false;
    return point == std::string_view::npos || digits(value.substr(point + 1));
}

std::optional<TableFormat> table_format_named(std::string_view name) {
    if (name == "csv") return TableFormat::csv;
    if (name == "tsv") return TableFormat::tsv;
    if (name == "jsonl") return TableFormat::jsonl;
    return std::nullopt;
}

TableWriter::TableWriter(const TableOptions& options, std::vector<TableColumn> columns)
    : options_(options), columns_(std::move(columns)) {
    for (const TableColumn& c : columns_) {
        std::string key;
        // Keys are built once here, with the name made UTF-8 and JSON-escaped, so each JSON row
        // only appends them.
        json_string(key, record_text_utf8(c.name));
        jsonKeys_.push_back(key + ":");
    }
}

namespace {
std::vector<TableColumn> text_columns(const std::vector<std::string>& names) {
    std::vector<TableColumn> columns;
    for (const std::string& n : names) columns.push_back(TableColumn{n, n, ColumnKind::text});
    return columns;
}
} // namespace

TableWriter::TableWriter(const TableOptions& options, const std::vector<std::string>& names)
    : TableWriter(options, text_columns(names)) {}

void TableWriter::header(std::string& out) const {
    if (options_.bom) out += "\xEF\xBB\xBF";
    // JSON lines carry their keys in every object, so after the optional BOM nothing more is
    // written.
    if (options_.format == TableFormat::jsonl) return;
    std::vector<std::string> titles;
    for (const TableColumn& c : columns_) titles.push_back(options_.labels ? c.label : c.name);
    // CSV and TSV write every value as text, so the titles go out as a row.
    row(out, titles);
}

void TableWriter::value(std::string& out, std::string_view v, std::size_t column) const {
    std::string converted;
    // Text that is not valid UTF-8 is converted first, so the escaping below always works on
    // UTF-8.
    if (!is_valid_utf8(v)) {
        converted = record_text_utf8(v);
        v = converted;
    }
    switch (options_.format) {
    case TableFormat::csv: csv_field(out, v, options_.separator); break;
    case TableFormat::tsv: tsv_field(out, v); break;
    case TableFormat::jsonl:
        // In a number column, empty becomes null and a value json_number accepts goes out bare.
        // Anything else, such as "1e5" or "12a", stays a JSON string.
        if (columns_[column].kind == ColumnKind::number && v.empty()) out += "null";
        else if (columns_[column].kind == ColumnKind::number && json_number(v)) out += v;
        else json_string(out, v);
        break;
    }
}

void TableWriter::row(std::string& out, const std::vector<std::string>& values,
                      std::initializer_list<std::string_view> more) const {
    const std::size_t n = columns_.size();
    std::size_t i = 0;
    // The index is shared by both loops, so `more` continues the columns after `values`. Values
    // past the last column are dropped, and a short row simply ends early without padding.
    auto each = [&](auto&& write_one) {
        for (const std::string& v : values)
            if (i < n) write_one(std::string_view(v), i++);
        for (std::string_view v : more)
            if (i < n) write_one(v, i++);
    };
    switch (options_.format) {
    case TableFormat::csv:
        each([&](std::string_view v, std::size_t k) {
            if (k) out += options_.separator;
            value(out, v, k);
        });
        out += "\r\n";
        break;
    case TableFormat::tsv:
        each([&](std::string_view v, std::size_t k) {
            if (k) out += '\t';
            value(out, v, k);
        });
        out += '\n';
        break;
    case TableFormat::jsonl:
        out += '{';
        each([&](std::string_view v, std::size_t k) {
            if (k) out += ',';
            out += jsonKeys_[k];
            value(out, v, k);
        });
        out += "}\n";
        break;
    }
}

std::string table_text(const TableOptions& options, const std::vector<TableColumn>& columns,
                       const std::vector<std::vector<std::string>>& rows) {
    TableWriter writer(options, columns);
    std::string out;
    writer.header(out);
    for (const auto& r : rows) writer.row(out, r);
    return out;
}

} // namespace formwick
