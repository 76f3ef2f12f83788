// Rows for COPY ... FROM STDIN (FORMAT binary): the server reads numbers,
// dates, times and timestamps as the machine words they are instead of
// parsing text, which makes a large delivery markedly quicker to store.
// Values reach here checked (fits_column): a number, date or time that
// would not parse goes in as NULL, kept as text beside it by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formwick {

void copy_binary_header(std::string& out);
void copy_binary_trailer(std::string& out);
void copy_binary_tuple(std::string& out, int fields);

void copy_binary_null(std::string& out);
// Text as UTF-8 (a NUL, which the server keeps in no text, as U+2400).
void copy_binary_text(std::string& out, std::string_view text);
void copy_binary_int64(std::string& out, std::int64_t value);
// jsonb: its version byte, then the JSON text.
void copy_binary_jsonb(std::string& out, std::string_view json);
// numeric from a decimal "-12.50" or "1e3" (as fits_column accepts).
void copy_binary_numeric(std::string& out, std::string_view decimal);
// date from "2026-12-13"; time from "14:05" or "14:05:09".
void copy_binary_date(std::string& out, std::string_view date);
void copy_binary_time(std::string& out, std::string_view time);

// The server's timestamp: microseconds since 2000-01-01 00:00:00 UTC, from
// "2026-12-13T14:05:09Z"; nullopt for another form.
std::optional<std::int64_t> pg_timestamp(std::string_view utc);

} // namespace formwick
