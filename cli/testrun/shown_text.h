// Texts of a test run (script names, messages, what a screen showed) as a
// terminal, a TAP reader or an XML parser may be handed them: a name can
// never start a line of its own, colour the terminal or break a report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formwick::testrun {

// The length of the well-formed UTF-8 sequence at `text[i]`, 0 when there
// is none (a stray, overlong or surrogate sequence, or one cut short).
std::size_t utf8_length(std::string_view text, std::size_t i);

// The code point of the well-formed sequence of `length` bytes at `text[i]`.
std::uint32_t utf8_code_point(std::string_view text, std::size_t i, std::size_t length);

// `text` on one line: line breaks and tabs as "\n", "\r", "\t", the other
// control characters (escape, DEL, the C1 range) and bytes that are not
// UTF-8 as "\xHH", the line and paragraph separators as "\u2028", "\u2029".
// Every other character stays as it is.
std::string one_line(std::string_view text);

// Each line of `text` made safe as one_line makes it, the line breaks kept.
std::string safe_lines(std::string_view text);

} // namespace formwick::testrun
