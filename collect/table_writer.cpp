#include "collect/table_writer.h"

#include <cstdio>

namespace formwick {

namespace {

void csv_field(std::string& out, std::string_view value, char separator) {
    bool quote = false;
    for (char c : value)
        if (c == separator || c == '"' || c == '\r' || c == '\n') {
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
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

std::optional<TableFormat> table_format_named(std::string_view name) {
    if (name == "csv") return TableFormat::csv;
    if (name == "tsv") return TableFormat::tsv;
    if (name == "jsonl") return TableFormat::jsonl;
    return std::nullopt;
}

TableWriter::TableWriter(const TableOptions& options, std::vector<std::string> columns)
    : options_(options), columns_(std::move(columns)) {
    for (const std::string& c : columns_) {
        std::string key;
        json_string(key, c);
        jsonKeys_.push_back(key + ":");
    }
}

void TableWriter::header(std::string& out) const {
    if (options_.bom) out += "\xEF\xBB\xBF";
    if (options_.format != TableFormat::jsonl) row(out, columns_);
}

void TableWriter::row(std::string& out, const std::vector<std::string>& values,
                      std::initializer_list<std::string_view> more) const {
    std::size_t i = 0;
    auto each = [&](auto&& write_one) {
        for (const std::string& v : values) write_one(std::string_view(v), i++);
        for (std::string_view v : more) write_one(v, i++);
    };
    switch (options_.format) {
    case TableFormat::csv:
        each([&](std::string_view v, std::size_t n) {
            if (n) out += options_.separator;
            csv_field(out, v, options_.separator);
        });
        out += "\r\n";
        break;
    case TableFormat::tsv:
        each([&](std::string_view v, std::size_t n) {
            if (n) out += '\t';
            tsv_field(out, v);
        });
        out += '\n';
        break;
    case TableFormat::jsonl:
        out += '{';
        each([&](std::string_view v, std::size_t n) {
            if (n >= jsonKeys_.size()) return;
            if (n) out += ',';
            out += jsonKeys_[n];
            json_string(out, v);
        });
        out += "}\n";
        break;
    }
}

std::string table_text(const TableOptions& options, const std::vector<std::string>& columns,
                       const std::vector<std::vector<std::string>>& rows) {
    TableWriter writer(options, columns);
    std::string out;
    writer.header(out);
    for (const auto& r : rows) writer.row(out, r);
    return out;
}

} // namespace formwick
