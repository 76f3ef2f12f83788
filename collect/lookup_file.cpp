/*
 * Turns a lookup file into a table by the definition's lookup layout. lookup_columns builds one
 * text column per field in use, labelled from the prompts of the form lines that show that field
 * or key into the lookup. LookupDecoder keeps its own copy of the lookup's settings, with those
 * columns, and cuts single lines. read_lookup_file splits the bytes into lines, decodes each one
 * and counts the lines that do not fit.
 */
#include "collect/lookup_file.h"

#include "collect/column_labels.h"
#include "collect/data_file_names.h"
#include "collect/record_decoder.h"
#include "model/field_refs.h"
#include "model/form.h"
#include "model/record_layout.h"
#include "model/separated_line.h"
#include "model/text_codec.h"

#include <algorithm>
#include <strings.h>

namespace formwick {

namespace {

// Codes run in tens per lookup: field_code(0, 0) is 21, and field_code(1, 2) is 21 + 10 + 2 = 33.
constexpr int kLookupFieldBase = 21; // "Look 1-1"; ten codes a lookup
// Caps every value, whatever the field's maximum length, and sizes the buffer that separated
// pieces are copied into.
constexpr std::size_t kValueLimit = 100;

int field_code(int lookup, int field) { return kLookupFieldBase + 10 * lookup + field; }

// Only blanks are dropped at the front; at the back CR and LF go too. Tabs stay at both ends.
std::string trim_blanks_and_line_end(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

} // namespace

// The field count is clamped to 1..kLookupFieldCount, so a lookup claiming no fields still yields
// one column, and the decoder's key column always has a place.
std::vector<TableColumn> lookup_columns(const CParameters& definition, int index) {
    const CParamLookup& lookup = definition.lookups[static_cast<std::size_t>(index)];
    const int count = std::clamp(lookup.fieldCount, 1, kLookupFieldCount);
    std::vector<TableColumn> columns;
    for (int f = 0; f < count; ++f) {
        const int code = field_code(index, f);
        std::vector<std::string> shown, keyed;
        // Every line of every form is scanned. A Lookup line whose display field is this code adds
        // to `shown`; an input line that looks up in this lookup adds to `keyed` (lookupSource
        // counts from 1, hence index + 1).
        for (const CParamForm& form : definition.forms)
            for (const CFormLine& line : form.lines) {
                if (line.dataType == kLineLookup && line.more.matchDisplayField == code)
                    shown.push_back(prompt_label(line.promptText()));
                else if (line_stores_input(line.dataType) && line.lookupSource == index + 1)
                    keyed.push_back(prompt_label(line.promptText()));
            }
        std::string label = shared_label(shown);
        // The keyed prompts count only for the key field, and only when no Lookup line shows it;
        // an empty label leaves the column its field name.
        if (label.empty() && shown.empty() && f == lookup.keyField) label = shared_label(keyed);
        const std::string name(field_ref_name_ascii(code));
        columns.push_back({name, label.empty() ? name : label, ColumnKind::text});
    }
    // Two columns that would read alike keep their names.
    std::vector<bool> clash(columns.size(), false);
    // Labels are compared without regard to case, each pair both ways, so both columns of a clash
    // fall back to their names, not only the second.
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = 0; j < columns.size(); ++j)
            if (i != j && ::strcasecmp(columns[i].label.c_str(), columns[j].label.c_str()) == 0) clash[i] = true;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (clash[i]) columns[i].label = columns[i].name;
    return columns;
}

int lookup_file_index(const CParameters& definition, const std::string& file) {
    // The exact name is tried against all lookups before the name without its copy number. Unused
    // lookups and empty names never match, and the first match in index order wins.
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
    // The cut is at the last dot unless that dot is the first character: "Articles.txt" gives
    // "lookup_Articles", while ".txt" gives "lookup_.txt".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return "lookup_" + name;
}

LookupDecoder::LookupDecoder(const CParameters& definition, int index)
    : lookup_(definition.lookups[static_cast<std::size_t>(index)]), columns_(lookup_columns(definition, index)) {
    // Clamped into the columns, which are never empty, so key_column() always names an existing
    // column.
    keyColumn_ = static_cast<std::size_t>(std::clamp(lookup_.keyField, 0, static_cast<int>(columns_.size()) - 1));
}

bool LookupDecoder::decode(std::string_view line, std::vector<std::string>& values, std::string& why) const {
    values.clear();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const int count = static_cast<int>(columns_.size());
    // A file type of 1 reads fields between separators; any other type reads fixed offsets.
    const bool separated = lookup_.fileType == 1;
    const char separator = delimiter_char(lookup_.delimiter);
    char buffer[kValueLimit + 1];
    for (int f = 0; f < count; ++f) {
        const CLookupFields& field = lookup_.fields[static_cast<std::size_t>(f)];
        const std::size_t limit = std::min<std::size_t>(field.maxLength, kValueLimit);
        std::string_view piece;
        if (separated) {
            const SeparatedPiece p = separated_piece(line, separator, f, buffer, limit);
            // A missing piece means the line has only f fields, which is the count the message
            // reports.
            if (!p.found) {
                why = "it has " + std::to_string(f) + " fields, the lookup layout " + std::to_string(count);
                return false;
            }
            piece = std::string_view(buffer, p.length);
        } else if (static_cast<std::size_t>(field.offset) + field.maxLength > line.size()) {
            why = "it is " + std::to_string(line.size()) + " characters long; field " + std::to_string(f + 1) +
                  " ends at " + std::to_string(field.offset + field.maxLength);
            return false;
        } else {
            piece = line.substr(static_cast<std::size_t>(field.offset), limit);
        }
        values.push_back(record_text_utf8(trim_blanks_and_line_end(piece)));
    }
    return true;
}

LookupTable read_lookup_file(const CParameters& definition, int index, std::string_view bytes,
                             const std::string& shownName, MessageSink& misfits) {
    const LookupDecoder decoder(definition, index);
    LookupTable table;
    table.columns = decoder.table_columns();
    table.keyColumn = decoder.key_column();
    long long number = 0;
    std::vector<std::string> row;
    std::string why;
    // Lines end at LF, and a last line without one is still read. `number` counts every line,
    // blank ones too, so messages carry the file's own line numbers.
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? bytes.size() : end + 1;
        ++number;
        if (line.empty() || line == "\r") continue; // a blank line holds no record
        if (!decoder.decode(line, row, why)) {
            misfits.error(shownName + ":" + std::to_string(number) + ": not a record of the lookup layout: " + why);
            ++table.misfits;
            continue;
        }
        table.rows.push_back(row);
    }
    return table;
}

} // namespace formwick
