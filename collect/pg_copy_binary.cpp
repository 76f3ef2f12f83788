/*
 * Builds PostgreSQL's binary COPY format into one string. After the header come tuples, each a
 * 16-bit field count, then each field as a 4-byte big-endian length and its bytes, or -1 for NULL;
 * the trailer ends the data. Numbers, dates, times and timestamps are turned from their text into
 * the server's binary forms. Lengths not known in advance are written as placeholders and set
 * afterwards.
 */
#include "collect/pg_copy_binary.h"


namespace formwick {

namespace {

// Big-endian integers appended in one piece: a million rows make tens of
// millions of these, and a character at a time showed in the profile.
void put16(std::string& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(bytes, 2);
}

void put32(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

void put64(std::string& out, std::uint64_t v) {
    // High 32 bits first, so the whole value stays big-endian.
    put32(out, static_cast<std::uint32_t>(v >> 32));
    put32(out, static_cast<std::uint32_t>(v & 0xFFFFFFFF));
}

// Overwrites the 2 or 4 bytes at `at` (written before as a placeholder).
void set16(std::string& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<char>(v >> 8);
    out[at + 1] = static_cast<char>(v);
}
void set32(std::string& out, std::size_t at, std::uint32_t v) {
    set16(out, at, static_cast<std::uint16_t>(v >> 16));
    set16(out, at + 2, static_cast<std::uint16_t>(v & 0xFFFF));
}

int number(std::string_view s, std::size_t at, std::size_t count) {
    int n = 0;
    // The value of `count` decimal digits from `at`: number(text, 3, 2) of "HH:MM" reads the
    // minutes.
    for (std::size_t i = at; i < at + count; ++i) n = n * 10 + (s[i] - '0');
    return n;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(int y, int m, int d) {
    // Years start in March, so a leap day ends its year. An era of 400 years has 146097 days, and
    // 719468 is the day count from 0000-03-01 to 1970-01-01. So 1970-01-01 gives 0, and 2000-01-01
    // gives 10957.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

// Days from 1970-01-01 to 2000-01-01, the epoch of PostgreSQL's binary dates and timestamps.
constexpr std::int64_t kDays1970To2000 = 10957;

// The common case, a whole number of up to 18 digits ("12", "-1200"),
// straight from its value; false for any other number.
bool whole_number(std::string_view s, std::size_t from, bool negative, std::string& out) {
    // At most 18 digits keeps the value below 10^18, inside uint64 and within five base-10000
    // groups. An empty text or any non-digit returns false before anything is appended.
    if (from >= s.size() || s.size() - from > 18) return false;
    std::uint64_t value = 0;
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
    }
    std::uint16_t groups[5]; // base 10000, least significant first
    int count = 0;
    // "10000" gives groups 0 and 1: count 2 and low 1, so one digit, 1, with weight count - 1 = 1.
    // "-1200" gives the single digit 1200, weight 0 and sign 0x4000. Zero has no groups and weight
    // 0, and a negative zero keeps the positive sign.
    for (; value > 0; value /= 10000) groups[count++] = static_cast<std::uint16_t>(value % 10000);
    int low = 0; // trailing zero digits are left out
    while (low < count && groups[low] == 0) ++low;
    const int kept = count - low;
    // The numeric's header: byte length, digit count, weight, sign, and a display scale of 0.
    put32(out, static_cast<std::uint32_t>(8 + 2 * kept));
    put16(out, static_cast<std::uint16_t>(kept));
    put16(out, static_cast<std::uint16_t>(count > 0 ? count - 1 : 0));
    put16(out, negative && kept > 0 ? 0x4000 : 0x0000);
    put16(out, 0);
    for (int g = count - 1; g >= low; --g) put16(out, groups[g]);
    return true;
}

} // namespace

void copy_binary_header(std::string& out) {
    // The 11-byte signature of the binary COPY format, counting its closing zero byte.
    out.append("PGCOPY\n\377\r\n\0", 11);
    put32(out, 0); // flags
    put32(out, 0); // header extension
}

// A field count of -1 in 16 bits ends the data.
void copy_binary_trailer(std::string& out) { put16(out, 0xFFFF); }

void copy_binary_tuple(std::string& out, int fields) { put16(out, static_cast<std::uint16_t>(fields)); }

void copy_binary_null(std::string& out) { put32(out, 0xFFFFFFFF); }

void copy_binary_text(std::string& out, std::string_view text) {
    // PostgreSQL text cannot hold a zero byte, so each one is replaced by three bytes, and the
    // length placeholder is set once the size is known.
    if (text.find('\0') == std::string_view::npos) {
        put32(out, static_cast<std::uint32_t>(text.size()));
        out += text;
        return;
    }
    const std::size_t lengthAt = out.size();
    put32(out, 0);
    for (char c : text) {
        if (c == '\0') out += "\xE2\x90\x80";
        else out += c;
    }
    set32(out, lengthAt, static_cast<std::uint32_t>(out.size() - lengthAt - 4));
}

void copy_binary_int64(std::string& out, std::int64_t value) {
    put32(out, 8);
    put64(out, static_cast<std::uint64_t>(value));
}

void copy_binary_jsonb(std::string& out, std::string_view json) {
    // The jsonb binary form is a version byte 1 followed by the JSON text, so the length counts
    // one byte more.
    put32(out, static_cast<std::uint32_t>(json.size() + 1));
    out += '\1';
    out += json;
}

void copy_binary_numeric(std::string& out, std::string_view s) {
    bool negative = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // whole_number appends nothing when it returns false, so the general path starts at the same
    // place in `out`.
    if (whole_number(s, i, negative, out)) return;
    std::string digits;
    long point = 0, fraction = 0, exponent = 0;
    // `point` counts the integer digits and `fraction` the digits after the point: "12.5" gives
    // digits 125, point 2, fraction 1, and so scale 1.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) digits += s[i], ++point;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) digits += s[i], ++fraction;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool down = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) down = s[i++] == '-';
        for (; i < s.size(); ++i) exponent = exponent * 10 + (s[i] - '0');
        if (down) exponent = -exponent;
    }
    // The value is 0.DIGITS x 10^point.
    point += exponent;
    // The scale is the count of decimals the exponent leaves. "1.5e3" has fraction 1 and exponent
    // 3, so scale 0 and point 4, and its digits are padded to 1500.
    const long scale = fraction - exponent > 0 ? fraction - exponent : 0;
    if (point > static_cast<long>(digits.size())) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
    // Leading zeros are dropped and move the point: "0.05" becomes digits 5 with point -1.
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    point -= static_cast<long>(lead);
    // The header with the count of base 10000 digits and the length set
    // once they are written (no list of them on the heap per value).
    const std::size_t lengthAt = out.size();
    put32(out, 0);
    put16(out, 0);
    const std::size_t weightAt = out.size();
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint16_t>(scale));
    std::size_t groups = 0, kept = 0;
    if (!digits.empty()) {
        // Base 10000 digits aligned at the decimal point; trailing zero
        // digits left out.
        const long pad = ((4 - point % 4) % 4 + 4) % 4;
        digits.insert(0, static_cast<std::size_t>(pad), '0');
        point += pad;
        digits.append((4 - digits.size() % 4) % 4, '0');
        set16(out, weightAt, static_cast<std::uint16_t>(static_cast<std::int16_t>(point / 4 - 1)));
        for (std::size_t g = 0; g < digits.size(); g += 4) {
            const auto group = static_cast<std::uint16_t>(number(digits, g, 4));
            put16(out, group);
            ++groups;
            if (group != 0) kept = groups;
        }
        // Zero groups written at the end are cut back off the output.
        out.resize(out.size() - 2 * (groups - kept));
    }
    // An empty digit string (zero) leaves kept 0, weight 0 and a positive sign.
    set32(out, lengthAt, static_cast<std::uint32_t>(8 + 2 * kept));
    set16(out, lengthAt + 4, static_cast<std::uint16_t>(kept));
    if (negative && kept > 0) set16(out, weightAt + 2, 0x4000);
}

void copy_binary_date(std::string& out, std::string_view date) {
    // Reads YYYY-MM-DD at fixed positions and sends days from 2000-01-01 as a 4-byte integer.
    const std::int64_t days = days_from_civil(number(date, 0, 4), number(date, 5, 2), number(date, 8, 2)) - kDays1970To2000;
    put32(out, 4);
    put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(days)));
}

void copy_binary_time(std::string& out, std::string_view time) {
    // Reads HH:MM, adding seconds only when the text has the 8 characters of HH:MM:SS, and sends
    // microseconds since midnight in 8 bytes.
    std::int64_t seconds = number(time, 0, 2) * 3600 + number(time, 3, 2) * 60;
    if (time.size() == 8) seconds += number(time, 6, 2);
    copy_binary_int64(out, seconds * 1000000);
}

std::optional<std::int64_t> pg_timestamp(std::string_view t) {
    // Only YYYY-MM-DDTHH:MM:SSZ is taken: 20 characters, with each digit position checked. The
    // result is microseconds from 2000-01-01 in UTC.
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != 'Z')
        return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    const std::int64_t days = days_from_civil(number(t, 0, 4), number(t, 5, 2), number(t, 8, 2)) - kDays1970To2000;
    const std::int64_t seconds = number(t, 11, 2) * 3600 + number(t, 14, 2) * 60 + number(t, 17, 2);
    return (days * 86400 + seconds) * 1000000;
}

} // namespace formwick
