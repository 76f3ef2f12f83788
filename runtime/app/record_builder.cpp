/*
 * Builds the text line of one data record from record_layout. Each layout part is written in
 * order: fields from variables, and the date and time in the layout's part order and separators. A
 * separator goes before every part after the first when the layout is delimited, and the line ends
 * with CRLF. The result flags a number sum that does not fit its field and a fixed-size line whose
 * length differs from recordLength. The shorter build_record overload reads the runtime's
 * variables through value_get.
 */
#include "runtime/app/record_builder.h"

#include "runtime/app/decimal_sum.h"
#include "runtime/app/value_fit.h"
#include "runtime/app/values.h"

#include <cstdio>
#include <vector>

namespace formwick {

namespace {

std::string two_digits(int v) {
    char buf[16];
    // Keeps only the last two digits; for example, 2024 gives "24" and 5 gives "05".
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

std::string join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

// The value of one field before fitting; `overflow` set when a sum does not fit.
std::string field_value(const CDataRecord& field, const FieldValues& value_of, bool& overflow) {
    std::string_view a = value_of(field.variable1);
    std::string_view b = value_of(field.variable2);
    // A field with neither variable becomes a single blank. With only one variable, that value is
    // cut to fieldSize characters.
    if (field.variable1 == 0 && field.variable2 == 0) return " ";
    if (field.variable1 == 0) return std::string(cut_chars(b, field.fieldSize));
    if (field.variable2 == 0) return std::string(cut_chars(a, field.fieldSize));
    std::string_view ta = trim_blanks(a), tb = trim_blanks(b);
    // Number fields with two variables are summed. A sum longer than fieldSize sets overflow and
    // yields an empty value. When decimal_sum gives no result, the trimmed texts are joined
    // instead; for example, "AB" and "CD" in a 3-character field give "ABC".
    if (!field.isString) {
        if (auto sum = decimal_sum(ta, tb)) {
            if (count_chars(*sum) > field.fieldSize) {
                overflow = true;
                return {};
            }
            return *sum;
        }
    }
    return std::string(cut_chars(std::string(ta) + std::string(tb), field.fieldSize));
}

std::string date_text(const RecordLayout& layout, const DateRecord& date) {
    std::vector<std::string> parts;
    for (DatePart p : layout.dateParts) {
        // With twoDigitYear set, 2024 gives "24"; otherwise the full "2024" is written.
        if (p == DatePart::year) parts.push_back(layout.twoDigitYear ? two_digits(date.year) : std::to_string(date.year));
        else parts.push_back(two_digits(p == DatePart::month ? date.month : date.day));
    }
    return join(parts, layout.dateSeparator);
}

std::string time_text(const RecordLayout& layout, const TimeRecord& time) {
    std::vector<std::string> parts;
    for (TimePart p : layout.timeParts)
        parts.push_back(two_digits(p == TimePart::hour ? time.hour : p == TimePart::minute ? time.minute : time.second));
    return join(parts, layout.timeSeparator);
}

} // namespace

std::string record_date_text(const CParamData& data, const DateRecord& date) {
    return date_text(record_layout(data), date);
}

std::string record_time_text(const CParamData& data, const TimeRecord& time) {
    return time_text(record_layout(data), time);
}

BuiltRecord build_record(const CParamData& data, const DateRecord& date, const TimeRecord& time) {
    return build_record(data, date, time, [](int code) { return value_get(code); });
}

BuiltRecord build_record(const CParamData& data, const DateRecord& date, const TimeRecord& time,
                         const FieldValues& value_of) {
    BuiltRecord r;
    const RecordLayout layout = record_layout(data);
    for (const RecordPart& part : layout.parts) {
        // Position 0 gets no separator. Example: three delimited parts "a", "b" and "c" with ';'
        // give "a;b;c".
        if (layout.delimited && part.position > 0) r.line += layout.separator;
        if (part.kind == RecordPartKind::date) {
            r.line += date_text(layout, date);
        } else if (part.kind == RecordPartKind::time) {
            r.line += time_text(layout, time);
        } else {
            const CDataRecord& field = data.fields[static_cast<std::size_t>(part.field)];
            std::string value = field_value(field, value_of, r.overflow);
            bool numeric = !field.isString;
            // Numbers lose blanks and leading zeros, except in "Variable size" fields.
            if (numeric && field.alignment != kAlignVariable) value = strip_leading_zeros(trim_blanks(value));
            r.line += fit_value(value, field.fieldSize, field.alignment, numeric);
        }
    }
    // The CRLF ending counts toward the fixed-size check below. Example: 10 bytes of fields plus
    // CRLF match a recordLength of 12.
    r.line += "\r\n";
    // Compared in bytes, and only for fixed-size records.
    r.wrongSize = data.fixedSize && static_cast<int>(r.line.size()) != data.recordLength;
    return r;
}

} // namespace formwick
