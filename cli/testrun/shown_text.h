// Texts of a test run (script names, messages, what a screen showed) as a
// terminal, a TAP reader or an XML parser may be handed them: a name can
// never start a line of its own, colour the terminal or break a report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formwick::testrun {

// `value` printed by `format` ("\\x%02X" or "\\u%04X"): one escape of a report.
std::string hex_escape(const char* format, unsigned value);

// `text` on one line: line breaks and tabs as "\n", "\r", "\t", the other
// control characters (escape, DEL, the C1 range) and bytes that are not
// UTF-8 as "\xHH", the line and paragraph separators as "\u2028", "\u2029".
// Every other character stays as it is.
std::string one_line(std::string_view text);

// Each line of `text` made safe as one_line makes it, the line breaks kept.
std::string safe_lines(std::string_view text);

} // namespace formwick::testrun
