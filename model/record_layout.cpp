/*
 * Builds the one RecordLayout of a data file from its CParamData: the first fieldCount fields in
 * order, then the date and then the time when switched on, each with a width, a byte offset and a
 * piece number. The date and time widths come from the same part lists that the shown formats are
 * joined from. data_record_length computes the stored length straight from the CParamData, with
 * its own rule for separators, and builds no layout. refused_chars_for_variable builds a layout
 * for each of the three data files to find the ones whose fields store a given field reference.
 */
#include "model/record_layout.h"

#include "model/value_ranges.h"

#include <algorithm>

namespace formwick {

namespace {

// Clamped so that a negative or oversized fieldCount never indexes past the fields array.
int clamped_field_count(const CParamData& data) { return std::clamp(data.fieldCount, 0, kDataFieldCount); }

// dateOrder 1 gives month, day, year; 2 gives day, month, year; any other value gives year, month,
// day. Parts whose switch is off are then removed and the rest keep their order. Example:
// dateOrder 2 with dateDay off gives month, year.
std::vector<DatePart> date_parts(const CParamData& data) {
    std::vector<DatePart> order;
    switch (data.dateOrder) {
    case 1: order = {DatePart::month, DatePart::day, DatePart::year}; break;
    case 2: order = {DatePart::day, DatePart::month, DatePart::year}; break;
    default: order = {DatePart::year, DatePart::month, DatePart::day}; break;
    }
    std::erase_if(order, [&](DatePart p) {
        return !(p == DatePart::year ? data.dateYear : p == DatePart::month ? data.dateMonth : data.dateDay);
    });
    return order;
}

// Always in the order hour, minute, second, with only the parts that are switched on.
std::vector<TimePart> time_parts(const CParamData& data) {
    std::vector<TimePart> parts;
    if (data.timeHour) parts.push_back(TimePart::hour);
    if (data.timeMinute) parts.push_back(TimePart::minute);
    if (data.timeSecond) parts.push_back(TimePart::second);
    return parts;
}

// Parts of two digits (a four-digit year the exception) joined by one character.
int joined_width(std::size_t parts, bool fourDigitYear) {
    // Example: three parts with a four-digit year give 3*3-1+2 = 10, as in "2026/12/10"; two parts
    // give 5. Zero parts return 0 before the unsigned 3*0-1 could wrap.
    return parts == 0 ? 0 : static_cast<int>(3 * parts - 1) + (fourDigitYear ? 2 : 0);
}

// Returns the first part of that kind, or nullptr when records carry none. record_layout adds the
// date and the time at most once each.
const RecordPart* find_part(const std::vector<RecordPart>& parts, RecordPartKind kind) {
    for (const RecordPart& p : parts)
        if (p.kind == kind) return &p;
    return nullptr;
}

} // namespace

// Counts field parts only; the date and the time are left out.
int RecordLayout::fieldCount() const {
    return static_cast<int>(std::count_if(parts.begin(), parts.end(),
                                          [](const RecordPart& p) { return p.kind == RecordPartKind::field; }));
}
const RecordPart* RecordLayout::date() const { return find_part(parts, RecordPartKind::date); }
const RecordPart* RecordLayout::time() const { return find_part(parts, RecordPartKind::time); }

// An index outside 0..3 falls back to entry 0.
char delimiter_char(int delimiter) { return kDelimiters[delimiter >= 0 && delimiter < 4 ? delimiter : 0]; }

RecordLayout record_layout(const CParamData& data) {
    RecordLayout layout;
    layout.fixedPositions = data.fixedSize != 0;
    layout.delimited = data.useDelimiter != 0;
    // Set even when records are not delimited, so it can be shown.
    layout.separator = delimiter_char(data.delimiter);
    layout.dateParts = date_parts(data);
    layout.twoDigitYear = data.yearDigits == 1;
    layout.timeParts = time_parts(data);

    // A separator goes between every two parts, even around an empty one,
    // so each part keeps its place in every record.
    int offset = 0;
    // When delimited, a byte for the separator is counted before every part but the first.
    // Example: fields of width 5 and 3 and a date of 10 get offsets 0, 6 and 10, and lineLength is
    // 20 + 2 = 22.
    auto add = [&](RecordPart part) {
        if (layout.delimited && !layout.parts.empty()) ++offset;
        part.offset = offset;
        part.position = static_cast<int>(layout.parts.size());
        offset += part.width;
        layout.parts.push_back(part);
    };
    for (int i = 0; i < clamped_field_count(data); ++i) {
        const CDataRecord& f = data.fields[static_cast<std::size_t>(i)];
        RecordPart part;
        part.field = i;
        part.variable1 = f.variable1;
        part.variable2 = f.variable2;
        part.alignment = f.alignment;
        part.isString = f.isString != 0;
        // A negative field size counts as width 0.
        part.width = std::max(f.fieldSize, 0);
        add(part);
    }
    // The date and the time come after the last field, so their positions follow its position.
    if (data.addDate) add({.kind = RecordPartKind::date, .width = record_date_width(data)});
    if (data.addTime) add({.kind = RecordPartKind::time, .width = record_time_width(data)});
    // Plus 2 for CR LF.
    layout.lineLength = offset + 2;
    return layout;
}

// Example: dateParts day, month, year with twoDigitYear give "DD/MM/YY".
std::string record_date_format(const RecordLayout& layout) {
    std::string out;
    for (DatePart p : layout.dateParts) {
        if (!out.empty()) out += layout.dateSeparator;
        out += p == DatePart::year ? (layout.twoDigitYear ? "YY" : "YYYY") : p == DatePart::month ? "MM" : "DD";
    }
    return out;
}

std::string record_time_format(const RecordLayout& layout) {
    std::string out;
    for (TimePart p : layout.timeParts) {
        if (!out.empty()) out += layout.timeSeparator;
        out += p == TimePart::hour ? "HH" : p == TimePart::minute ? "MM" : "SS";
    }
    return out;
}

int record_date_width(const CParamData& data) {
    // The two extra year digits count only when the year is on and yearDigits is not 1, which is
    // the same test that sets twoDigitYear in the layout.
    return joined_width(date_parts(data).size(), data.dateYear && data.yearDigits != 1);
}

// Every time part is two digits wide.
int record_time_width(const CParamData& data) { return joined_width(time_parts(data).size(), false); }

// Example: delimited, three fields of sizes 5, 3 and 4, and a date of width 10: 2 separators + 12
// = 14, then +1 and +10 = 25, then +2 = 27.
int data_record_length(const CParamData& data) {
    const bool delimited = data.useDelimiter != 0;
    const int n = clamped_field_count(data);
    int size = delimited && n > 0 ? n - 1 : 0;
    for (int i = 0; i < n; ++i) size += std::max(data.fields[static_cast<std::size_t>(i)].fieldSize, 0);
    auto add_part = [&](int width) {
        // The separator before the date or the time counts only when size is already above 0.
        if (delimited && size > 0) size += 1;
        size += width;
    };
    if (data.addDate) add_part(record_date_width(data));
    if (data.addTime) add_part(record_time_width(data));
    return size + 2;
}

std::string record_refused_chars(const CParamData& data) {
    // Fields at fixed positions are read by their offsets: a separator in a
    // value moves nothing there.
    if (data.fixedSize || !data.useDelimiter) return {};
    return std::string{delimiter_char(data.delimiter), '"'};
}

std::string refused_chars_for_variable(const std::array<CParamData, 3>& dataFiles, int variable) {
    std::string refused;
    // Date and time parts, and fields with no reference, hold 0 in variable1 and variable2, so 0
    // would match them all.
    if (variable == 0) return refused;
    for (const CParamData& data : dataFiles) {
        const RecordLayout layout = record_layout(data);
        const bool stores = std::any_of(layout.parts.begin(), layout.parts.end(), [&](const RecordPart& p) {
            return p.variable1 == variable || p.variable2 == variable;
        });
        if (!stores) continue;
        // A union without repeats, in the order first met. Two comma files give the comma and the
        // quote once.
        for (char c : record_refused_chars(data))
            if (refused.find(c) == std::string::npos) refused += c;
    }
    return refused;
}

// Example: fieldCount 3 with maximum lengths 10, 20 and 5 gives 2 + 3 + 35 = 40. A fieldCount of 0
// or less counts as 1.
int csv_lookup_record_size(const CParamLookup& lookup) {
    const int fields = std::clamp(lookup.fieldCount, 1, kLookupFieldCount);
    int size = 2 + fields;
    for (int i = 0; i < fields; ++i) size += lookup.fields[static_cast<std::size_t>(i)].maxLength;
    return size;
}

// Compares the stored recordSize, not the size computed here, with the typed upper bound.
bool lookup_record_too_large(const CParamLookup& lookup) { return lookup.recordSize > range::kTypedRecordSize.hi; }

} // namespace formwick
