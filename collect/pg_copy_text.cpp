/*
 * Decides whether a text value can go into a typed server column, and writes text as a JSON string
 * literal. fits_column picks a recogniser by column kind. The number, date and time recognisers
 * read characters with the shared digits and number_at helpers, and nothing here asks the server.
 * append_json_string stands apart from the checks.
 */
#include "collect/pg_copy_text.h"

#include <cstdio>

namespace formwick {

namespace {

// Returns false when the span would run past the end, so callers can test a position without
// checking the size first.
bool digits(std::string_view s, std::size_t at, std::size_t count) {
    if (at + count > s.size()) return false;
    for (std::size_t i = at; i < at + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Assumes digits() has already accepted the span; for example "2026" read from position 0 gives
// 2026.
int number_at(std::string_view s, std::size_t at, std::size_t count) {
    int n = 0;
    for (std::size_t i = at; i < at + count; ++i) n = n * 10 + (s[i] - '0');
    return n;
}

// Accepts an optional sign, digits with at most one point, at least one digit in all, and an
// exponent of one to four digits. "-12.50", ".5" and "1e3" pass, while ".", "1e" and "1e12345"
// fail.
bool is_number(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t whole = 0, fraction = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++whole;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++fraction;
    }
    if (whole + fraction == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exponent;
        if (exponent == 0 || exponent > 4) return false;
    }
    return i == s.size();
}

// "2026-12-13", a day that exists.
bool is_date(std::string_view s) {
    if (s.size() != 10 || !digits(s, 0, 4) || s[4] != '-' || !digits(s, 5, 2) || s[7] != '-' || !digits(s, 8, 2))
        return false;
    const int y = number_at(s, 0, 4), m = number_at(s, 5, 2), d = number_at(s, 8, 2);
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    // Gregorian leap rule: 2000 is a leap year and 1900 is not, so "2024-02-29" passes and
    // "2023-02-29" fails.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// "14:05" or "14:05:09".
bool is_time(std::string_view s) {
    if ((s.size() != 5 && s.size() != 8) || !digits(s, 0, 2) || s[2] != ':' || !digits(s, 3, 2)) return false;
    if (number_at(s, 0, 2) > 23 || number_at(s, 3, 2) > 59) return false;
    // Seconds are read only in the eight-character form, and the third colon must sit at index 5.
    return s.size() == 5 || (s[5] == ':' && digits(s, 6, 2) && number_at(s, 6, 2) <= 59);
}

} // namespace

bool fits_column(ColumnKind kind, std::string_view value) {
    // Empty counts as NULL in every kind, so it fits before the kind is looked at.
    if (value.empty()) return true;
    switch (kind) {
    case ColumnKind::text: return true;
    case ColumnKind::number: return is_number(value);
    case ColumnKind::date: return is_date(value);
    case ColumnKind::time: return is_time(value);
    }
    // Reached only with a ColumnKind value outside the four listed.
    return false;
}

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\u2400"; break; // jsonb keeps no NUL either
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace formwick
