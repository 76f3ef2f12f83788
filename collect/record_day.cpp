/*
 * Works out the day a record belongs to. When the table has a date column whose value is a full
 * YYYY-MM-DD date, that date is the day; otherwise it is the local day of the time of receipt.
 * local_text turns a UTC text into the local time zone.
 */
#include "collect/record_day.h"

#include <cstdio>
#include <ctime>

namespace formwick {

// A date column named "date" wins over the others, and otherwise the first date column is taken;
// -1 when there is none.
int record_date_column(const std::vector<TableColumn>& columns) {
    int found = -1;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].kind == ColumnKind::date && (found < 0 || columns[i].name == "date")) found = static_cast<int>(i);
    return found;
}

// Checks only the shape of digits and dashes, so "2024-13-45" passes.
bool whole_date(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

std::string record_day(std::string_view date, const std::string& receivedAt) {
    return whole_date(date) ? std::string(date) : local_day(receivedAt);
}

namespace {

// `utc` in the local time zone, written with `format`; the text itself
// when it is no UTC time.
std::string local_text(const std::string& utc, const char* format) {
    std::tm t{};
    // Only the first 19 characters are read, so a trailing Z is ignored; shorter or unreadable
    // text comes back unchanged.
    if (utc.size() < 19 || std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &t.tm_year, &t.tm_mon, &t.tm_mday,
                                       &t.tm_hour, &t.tm_min, &t.tm_sec) != 6)
        return utc;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // timegm reads the fields as UTC, and localtime_r then turns that moment into local time.
    const std::time_t when = timegm(&t);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

std::string local_day(const std::string& utc) { return local_text(utc, "%Y-%m-%d"); }

std::string local_time(const std::string& utc) { return local_text(utc, "%Y-%m-%d %H:%M:%S"); }

} // namespace formwick
