#include "collect/lookup_file.h"

#include "collect/data_file_names.h"
#include "collect/record_decoder.h"
#include "model/field_refs.h"
#include "model/form.h"
#include "model/record_layout.h"
#include "model/text_codec.h"

#include <algorithm>
#include <strings.h>

namespace formwick {

namespace {

constexpr int kLookupFieldBase = 21; // "Look 1-1"; ten codes a lookup
constexpr std::size_t kValueLimit = 100;

int field_code(int lookup, int field) { return kLookupFieldBase + 10 * lookup + field; }

std::string trimmed_prompt(const CFormLine& line) {
    std::string p = utf16_to_utf8(line.promptText());
    while (!p.empty() && (p.back() == ':' || p.back() == ' ' || p.back() == '\t')) p.pop_back();
    while (!p.empty() && (p.front() == ' ' || p.front() == '\t')) p.erase(0, 1);
    return p;
}

// The one prompt all `lines` agree on; empty when they differ or have none.
std::string agreed_label(const std::vector<std::string>& prompts) {
    if (prompts.empty()) return {};
    for (const std::string& p : prompts)
        if (::strcasecmp(p.c_str(), prompts.front().c_str()) != 0) return {};
    return prompts.front();
}

std::string trim_blanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

// Piece `n` of a separated line as the terminal cuts it: a piece may be
// quoted (its separators then belong to it); quotes themselves are dropped.
bool separated_piece(std::string_view line, char separator, int n, std::string& out) {
    out.clear();
    std::size_t p = 0;
    for (int piece = 0;; ++piece) {
        bool quoted = p < line.size() && line[p] == '"';
        if (quoted) ++p;
        for (; p < line.size(); ++p) {
            if (line[p] == '"') {
                quoted = false;
                continue;
            }
            if (!quoted && line[p] == separator) break;
            if (piece == n) out += line[p];
        }
        if (piece == n) return true;
        if (p >= line.size()) return false; // fewer pieces
        ++p;
    }
}

} // namespace

std::vector<TableColumn> lookup_columns(const CParameters& definition, int index) {
    const CParamLookup& lookup = definition.lookups[static_cast<std::size_t>(index)];
    const int count = std::clamp(lookup.fieldCount, 1, kLookupFieldCount);
    std::vector<TableColumn> columns;
    for (int f = 0; f < count; ++f) {
        const int code = field_code(index, f);
        std::vector<std::string> shown, keyed;
        for (const CParamForm& form : definition.forms)
            for (const CFormLine& line : form.lines) {
                if (line.dataType == kLineLookup && line.more.matchDisplayField == code) shown.push_back(trimmed_prompt(line));
                else if (line.dataType != kLineNil && line.dataType != kLineLookup && line.dataType != kLineFixed &&
                         line.dataType != kLinePause && line.lookupSource == index + 1)
                    keyed.push_back(trimmed_prompt(line));
            }
        std::string label = agreed_label(shown);
        if (label.empty() && shown.empty() && f == lookup.keyField) label = agreed_label(keyed);
        const std::string name(field_ref_name_ascii(code));
        columns.push_back({name, label.empty() ? name : label, ColumnKind::text});
    }
    // Two columns that would read alike keep their names.
    std::vector<bool> clash(columns.size(), false);
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = 0; j < columns.size(); ++j)
            if (i != j && ::strcasecmp(columns[i].label.c_str(), columns[j].label.c_str()) == 0) clash[i] = true;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (clash[i]) columns[i].label = columns[i].name;
    return columns;
}

int lookup_file_index(const CParameters& definition, const std::string& file) {
    for (const std::string& candidate : {file, name_without_copy_number(file)})
        for (int i = 0; i < kLookupCount; ++i) {
            const CParamLookup& lookup = definition.lookups[static_cast<std::size_t>(i)];
            const std::string name = utf16_to_utf8(lookup.fileNameText());
            if (lookup.used && !name.empty() && ::strcasecmp(name.c_str(), candidate.c_str()) == 0) return i;
        }
    return -1;
}

std::string lookup_table_name(const CParameters& definition, int index) {
    std::string name = utf16_to_utf8(definition.lookups[static_cast<std::size_t>(index)].fileNameText());
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return "lookup_" + name;
}

LookupTable read_lookup_file(const CParameters& definition, int index, std::string_view bytes,
                             const std::string& shownName, MessageSink& misfits) {
    const CParamLookup& lookup = definition.lookups[static_cast<std::size_t>(index)];
    LookupTable table;
    table.columns = lookup_columns(definition, index);
    const int count = static_cast<int>(table.columns.size());
    table.keyColumn = static_cast<std::size_t>(std::clamp(lookup.keyField, 0, count - 1));
    const bool separated = lookup.fileType == 1;
    const char separator = delimiter_char(lookup.delimiter);

    long long number = 0;
    std::string piece;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? bytes.size() : end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue; // a blank line holds no record
        std::vector<std::string> row;
        std::string why;
        for (int f = 0; f < count && why.empty(); ++f) {
            const CLookupFields& field = lookup.fields[static_cast<std::size_t>(f)];
            const std::size_t limit = std::min<std::size_t>(field.maxLength, kValueLimit);
            if (separated) {
                if (!separated_piece(line, separator, f, piece))
                    why = "it has " + std::to_string(f) + " fields, the lookup layout " + std::to_string(count);
            } else if (static_cast<std::size_t>(field.offset) + field.maxLength > line.size()) {
                why = "it is " + std::to_string(line.size()) + " characters long; field " + std::to_string(f + 1) +
                      " ends at " + std::to_string(field.offset + field.maxLength);
            } else {
                piece.assign(line.substr(static_cast<std::size_t>(field.offset), field.maxLength));
            }
            if (why.empty()) row.push_back(record_text_utf8(trim_blanks(std::string_view(piece).substr(0, limit))));
        }
        if (!why.empty()) {
            misfits.error(shownName + ":" + std::to_string(number) + ": not a record of the lookup layout: " + why);
            ++table.misfits;
            continue;
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace formwick
