/*
 * Turns a data file into a RecordTable. record_headers names the columns from the field count and
 * the date and time flags. record_columns cuts one line into fields with db_get_field and the data
 * descriptor, then adds the date and time where the record layout puts them. read_record_table
 * applies this to every non-empty line, and csv_text writes the table in CSV whatever format the
 * given options name.
 */
#include "shell/data_records.h"

#include "collect/table_writer.h"
#include "model/field_refs.h"
#include "model/record_layout.h"
#include "runtime/app/descriptors.h"

#include <algorithm>
#include <fstream>

namespace formwick {

namespace {

// The longest piece read per field; the buffer has one more byte for the terminator.
constexpr int kFieldLimit = 1024;

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Only spaces are trimmed: "  ab " gives "ab", and a line of spaces alone gives an empty
    // string.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Keeps the count within 0..kDataFieldCount, so a stored count out of range cannot index past the
// fields array.
int field_count(const CParamData& data) { return std::clamp(data.fieldCount, 0, kDataFieldCount); }

} // namespace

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
        // A cut field keeps what fit in the buffer; any other negative result gives an empty
        // column, so the columns stay aligned with the headers.
        return got >= 0 || got == DB_FIELD_CUT ? trimmed(buffer) : std::string();
    };
    for (int i = 0; i < n; ++i) columns.push_back(piece(i));
    // The date and the time where the record layout puts them: the pieces
    // after the fields, or their offsets in a fixed record.
    const RecordLayout layout = record_layout(data);
    for (const RecordPart* part : {layout.date(), layout.time()}) {
        if (part == nullptr) continue;
        if (!layout.fixedPositions) {
            columns.push_back(piece(part->position));
            continue;
        }
        const auto at = static_cast<std::size_t>(part->offset);
        // An offset past the line end gives an empty column, and substr stops at the end: offset
        // 10 with width 8 on a 14-character line gives 4 characters.
        columns.push_back(trimmed(at < line.size() ? line.substr(at, static_cast<std::size_t>(part->width)) : std::string()));
    }
    return columns;
}

bool read_record_table(const CParamData& data, const std::filesystem::path& file, RecordTable& table) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    table.headers = record_headers(data);
    table.rows.clear();
    std::string line;
    while (std::getline(in, line)) {
        // Drops the CR of a CR LF line end; blank lines are skipped and give no row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        table.rows.push_back(record_columns(data, line));
    }
    // Reaching the end of the file sets eof and fail, not bad, so only a read error returns false.
    return !in.bad();
}

std::string csv_text(const RecordTable& table, const TableOptions& options) {
    TableOptions csv = options;
    csv.format = TableFormat::csv;
    return table_text(csv, table.headers, table.rows);
}

} // namespace formwick
