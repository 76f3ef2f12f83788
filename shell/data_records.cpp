#include "shell/data_records.h"

#include "model/field_refs.h"
#include "model/file_names.h"
#include "model/record_layout.h"
#include "runtime/app/descriptors.h"

#include <algorithm>
#include <fstream>
#include <strings.h>

namespace formwick {

namespace {

constexpr int kFieldLimit = 1024;

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

int field_count(const CParamData& data) { return std::clamp(data.fieldCount, 0, kDataFieldCount); }

} // namespace

int data_file_index(const CParameters& definition, const std::string& file) {
    for (int i = 0; i < kDataFileCount; ++i)
        if (::strcasecmp(app_file_name(definition.dataFiles[i].fileName).c_str(), file.c_str()) == 0) return i;
    return -1;
}

std::vector<std::string> record_headers(const CParamData& data) {
    std::vector<std::string> headers;
    for (int i = 0; i < field_count(data); ++i)
        headers.push_back("Field " + std::to_string(i + 1) + " (" +
                          std::string(field_ref_name_ascii(data.fields[i].variable1)) + ")");
    if (data.addDate) headers.emplace_back("Date");
    if (data.addTime) headers.emplace_back("Time");
    return headers;
}

std::vector<std::string> record_columns(const CParamData& data, const std::string& line) {
    const DatabaseDescriptor descriptor = data_descriptor(data);
    const int n = field_count(data);
    std::vector<std::string> columns;
    char buffer[kFieldLimit + 1];
    const auto piece = [&](int index) {
        const int got = db_get_field(descriptor, index, line.c_str(), buffer, kFieldLimit);
        return got >= 0 || got == DB_FIELD_CUT ? trimmed(buffer) : std::string();
    };
    for (int i = 0; i < n; ++i) columns.push_back(piece(i));
    if (!data.fixedSize) {
        // Separated records: the date and the time are the pieces after the fields.
        int next = n;
        if (data.addDate) columns.push_back(piece(next++));
        if (data.addTime) columns.push_back(piece(next));
        return columns;
    }
    // Fixed records: they follow the fields at the places the record layout gives.
    const bool delimited = data.useDelimiter != 0;
    std::size_t at = n > 0 && delimited ? static_cast<std::size_t>(n - 1) : 0;
    for (int i = 0; i < n; ++i) at += static_cast<std::size_t>(std::max(data.fields[i].fieldSize, 0));
    const auto part = [&](int width) {
        if (delimited && at > 0) ++at;
        const std::string text = at < line.size() ? line.substr(at, static_cast<std::size_t>(width)) : std::string();
        at += static_cast<std::size_t>(width);
        return trimmed(text);
    };
    if (data.addDate) columns.push_back(part(record_date_width(data)));
    if (data.addTime) columns.push_back(part(record_time_width(data)));
    return columns;
}

bool read_record_table(const CParamData& data, const std::filesystem::path& file, RecordTable& table) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    table.headers = record_headers(data);
    table.rows.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        table.rows.push_back(record_columns(data, line));
    }
    return !in.bad();
}

std::string csv_text(const RecordTable& table) {
    std::string out;
    const auto row = [&out](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            const std::string& f = fields[i];
            if (f.find_first_of(",\"\r\n") == std::string::npos) {
                out += f;
                continue;
            }
            out += '"';
            for (char c : f) out += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += '"';
        }
        out += "\r\n";
    };
    row(table.headers);
    for (const auto& r : table.rows) row(r);
    return out;
}

} // namespace formwick
