/*
 * Turns one data-file line into a record's column values by the data file's record layout, and
 * names the columns. The constructor derives one name, label and kind per layout part. decode()
 * then cuts the line either at fixed offsets or into separated pieces, checks their count, and
 * hands each piece to the date, time or field handling in layout order. Dates with year, month and
 * day are rewritten as YYYY-MM-DD, number columns lose their padding zeros, and each value ends up
 * as UTF-8 text.
 */
#include "collect/record_decoder.h"

#include "base/utf8_check.h"
#include "collect/column_labels.h"
#include "model/field_refs.h"
#include "model/text_codec.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace formwick {

namespace {

// With only the second reference set, the name is that reference's alone; with both set, it is
// "first+second".
std::string column_name(const RecordPart& part) {
    std::string name(field_ref_name_ascii(part.variable1));
    if (part.variable1 == 0 && part.variable2 != 0) name = field_ref_name_ascii(part.variable2);
    else if (part.variable2 != 0) name += "+" + std::string(field_ref_name_ascii(part.variable2));
    return name;
}

// Only spaces count as blanks; a value of nothing but spaces becomes empty.
std::string_view trim_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// An empty text is no digit run, so an empty date, time or number part never passes.
bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only, already checked by all_digits; the parts it reads are two or four digits
// long, far inside int's range.
int number(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

// A number column: the "String" box off, and padding that can be told
// from the value (zeros added on the right could not be).
bool number_column(const RecordPart& part) {
    return part.kind == RecordPartKind::field && !part.isString && part.alignment != 2;
}

// "-?digits(.digits)?" with the zeros before its first digit dropped; the
// value unchanged when it is no such number.
std::string number_value(std::string_view text) {
    // Worked through: "-0018" gives whole "0018", the loop stops with one digit left, so zeros is
    // 2 and the result is "-18". "0000" keeps its last zero as "0", and "007.50" becomes "7.50"
    // with the fraction untouched. "-", ".5" and "1.2.3" come back as given.
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    if (!all_digits(whole) || (point != std::string_view::npos && !all_digits(fraction))) return std::string(text);
    std::size_t zeros = 0;
    while (zeros + 1 < whole.size() && whole[zeros] == '0') ++zeros;
    std::string out = negative ? "-" : "";
    out += whole.substr(zeros);
    if (point != std::string_view::npos) out += digits.substr(point);
    return out;
}

// Cuts a separated line into its pieces the way the terminal reads them: a
// piece that starts with a double quote runs to the next one, and double
// quotes are never part of a value.
void split_pieces(std::string_view line, char separator, std::vector<std::string>& pieces) {
    pieces.clear();
    // Without any double quote the line is split at every separator: a separator at the end yields
    // a trailing empty piece, and an empty line is one empty piece.
    if (line.find('"') == std::string_view::npos) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = line.find(separator, start);
            pieces.emplace_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos) return;
            start = at + 1;
        }
    }
    // Quoted walk: while `quoted` is true, separators are kept as text, and the next quote closes
    // the piece and is dropped. Example: "a,b",c gives the pieces a,b and c.
    std::string piece;
    bool quoted = !line.empty() && line[0] == '"';
    // The loop runs one past the end so that the last piece is pushed when i reaches the size.
    for (std::size_t i = quoted ? 1 : 0; i <= line.size(); ++i) {
        if (i == line.size() || (!quoted && line[i] == separator)) {
            pieces.push_back(std::move(piece));
            piece.clear();
            if (i == line.size()) return;
            // A quote right after the separator opens the next piece and is skipped.
            quoted = i + 1 < line.size() && line[i + 1] == '"';
            if (quoted) ++i;
            continue;
        }
        if (line[i] == '"') quoted = false;
        else piece += line[i];
    }
}

} // namespace

// Plain ASCII is valid UTF-8 and passes through unchanged.
std::string record_text_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    return utf16_to_utf8(AnsiCodePage::current().to_utf16(bytes));
}

// names_ and columns_ grow together, one entry per layout part in layout order, so a value's index
// in decode() is also its column's index.
RecordDecoder::RecordDecoder(const CParamData& data) : layout_(record_layout(data)) {
    std::map<std::string, int> seen;
    for (const RecordPart& part : layout_.parts) {
        std::string name = part.kind == RecordPartKind::date   ? "date"
                           : part.kind == RecordPartKind::time ? "time"
                                                               : column_name(part);
        // Repeats are counted per base name: a second "Var 1" becomes "Var 1 (2)" and a third "Var
        // 1 (3)", while the first keeps its plain name.
        if (const int n = ++seen[name]; n > 1) name += " (" + std::to_string(n) + ")";
        const ColumnKind kind = part.kind == RecordPartKind::date   ? ColumnKind::date
                                : part.kind == RecordPartKind::time ? ColumnKind::time
                                : number_column(part)               ? ColumnKind::number
                                                                    : ColumnKind::text;
        // The date and time read "Date" and "Time" above a table people read.
        const std::string label = kind == ColumnKind::date ? "Date" : kind == ColumnKind::time ? "Time" : name;
        columns_.push_back(TableColumn{name, label, kind});
        names_.push_back(std::move(name));
    }
}

RecordDecoder::RecordDecoder(const CParameters& definition, int index)
    : RecordDecoder(definition.dataFiles[static_cast<std::size_t>(std::clamp(index, 0, 2))]) {
    // Labels are taken by position: labels[i] replaces the label that the delegated constructor
    // gave column i.
    const std::vector<std::string> labels = column_labels(definition, layout_, names_);
    for (std::size_t i = 0; i < columns_.size(); ++i) columns_[i].label = labels[i];
}

// Each part must be exactly its width of digits (four for a four-digit year, else two), joined by
// the layout's one separator character, with nothing left over. Example with day, month and a
// two-digit year joined by '.': "13.12.26" becomes "2026-12-13", while "29.02.25" fails because
// 2025 is no leap year.
bool RecordDecoder::decode_date(std::string_view text, std::string& out) const {
    int year = -1, month = -1, day = -1;
    std::size_t at = 0;
    for (std::size_t i = 0; i < layout_.dateParts.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != layout_.dateSeparator) return false;
            ++at;
        }
        const DatePart p = layout_.dateParts[i];
        const std::size_t width = p == DatePart::year && !layout_.twoDigitYear ? 4 : 2;
        // std::min keeps substr's start within the text, since substr throws when asked to start
        // past the end.
        const std::string_view digits = text.substr(std::min(at, text.size()), width);
        if (digits.size() != width || !all_digits(digits)) return false;
        (p == DatePart::year ? year : p == DatePart::month ? month : day) = number(digits);
        at += width;
    }
    // An empty text fails even when the layout has no date parts at all.
    if (at != text.size() || text.empty()) return false;
    if (month != -1 && (month < 1 || month > 12)) return false;
    if (day != -1 && (day < 1 || day > 31)) return false;
    // A date missing year, month or day cannot be checked against a calendar, so after the range
    // checks it is kept as stored.
    if (year == -1 || month == -1 || day == -1) {
        out = text;
        return true;
    }
    if (layout_.twoDigitYear) year += 2000;
    // February allows 29 here; the leap test below rejects the 29th in other years.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return false;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    out = buf;
    return true;
}

// Each part is two digits, the hour up to 23 and every other part up to 59. A valid time is
// returned as stored, not rewritten.
bool RecordDecoder::decode_time(std::string_view text, std::string& out) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < layout_.timeParts.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != layout_.timeSeparator) return false;
            ++at;
        }
        const std::string_view digits = text.substr(std::min(at, text.size()), 2);
        if (digits.size() != 2 || !all_digits(digits)) return false;
        if (number(digits) > (layout_.timeParts[i] == TimePart::hour ? 23 : 59)) return false;
        at += 2;
    }
    if (at != text.size() || text.empty()) return false;
    out = text;
    return true;
}

bool RecordDecoder::decode(std::string_view line, std::vector<std::string>& values, std::string& why) const {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // values always gets one slot per part; after a false return it may still hold the values
    // decoded before the failing part.
    values.resize(layout_.parts.size());
    // The piece buffer is reused across calls to avoid allocating per line; thread_local lets this
    // const method run on several threads at once.
    thread_local std::vector<std::string> pieces;
    if (layout_.fixedPositions) {
        // The line is compared after its line end was stripped: a lineLength of 42 expects lines
        // of exactly 40 characters.
        const auto expected = static_cast<std::size_t>(layout_.lineLength - 2);
        if (line.size() != expected) {
            why = (line.size() < expected ? "too short: " : "too long: ") + std::to_string(line.size()) +
                  " characters where the record has " + std::to_string(expected);
            return false;
        }
    } else {
        // A layout that is not delimited splits at '\0', so unless the line holds a NUL byte, the
        // whole line is one piece.
        split_pieces(line, layout_.delimited ? layout_.separator : '\0', pieces);
        if (pieces.size() != layout_.parts.size()) {
            why = std::to_string(pieces.size()) + (pieces.size() == 1 ? " field" : " fields") + " where the record has " +
                  std::to_string(layout_.parts.size());
            return false;
        }
    }
    for (std::size_t i = 0; i < layout_.parts.size(); ++i) {
        const RecordPart& part = layout_.parts[i];
        const std::string_view raw =
            layout_.fixedPositions ? line.substr(static_cast<std::size_t>(part.offset), static_cast<std::size_t>(part.width))
                                   : std::string_view(pieces[i]);
        switch (part.kind) {
        case RecordPartKind::date:
            if (!decode_date(raw, values[i])) {
                // The offending value is quoted as UTF-8, so the reason reads the same whatever
                // the file's encoding.
                why = "\"" + record_text_utf8(raw) + "\" is no date in the form " + record_date_format(layout_);
                return false;
            }
            break;
        case RecordPartKind::time:
            if (!decode_time(raw, values[i])) {
                why = "\"" + record_text_utf8(raw) + "\" is no time in the form " + record_time_format(layout_);
                return false;
            }
            break;
        case RecordPartKind::field: {
            // A variable-size field keeps its blanks as text, but a number column trims again
            // before number_value, so "  0018 " still reads "18".
            const std::string_view text = part.alignment == kAlignmentVariableSize ? raw : trim_blanks(raw);
            values[i] = number_column(part) ? record_text_utf8(number_value(trim_blanks(text))) : record_text_utf8(text);
            break;
        }
        }
    }
    return true;
}

} // namespace formwick
