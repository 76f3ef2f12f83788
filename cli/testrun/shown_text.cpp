/*
 * Escapes run texts for showing. one_line walks UTF-8 one character at a time and replaces
 * controls, separators and bad bytes with backslash escapes; safe_lines applies it line by line.
 */
#include "cli/testrun/shown_text.h"

#include "base/utf8_check.h"

#include <cstdio>

namespace formwick::testrun {

std::string hex_escape(const char* format, unsigned value) {
    char text[12];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_well_formed_length(text, i);
        // A byte that starts no well-formed sequence is escaped on its own, and the walk resumes
        // at the next byte.
        if (n == 0) {
            out += hex_escape("\\x%02X", static_cast<unsigned char>(text[i++]));
            continue;
        }
        const std::uint32_t cp = utf8_code_point(text, i, n);
        if (cp == '\n') out += "\\n";
        else if (cp == '\r') out += "\\r";
        else if (cp == '\t') out += "\\t";
        else if (cp < 0x20 || cp == 0x7F) out += hex_escape("\\x%02X", cp);
        else if (cp >= 0x80 && cp <= 0x9F) out += hex_escape("\\u%04X", cp); // C1 controls: a terminal acts on them
        else if (cp == 0x2028 || cp == 0x2029) out += hex_escape("\\u%04X", cp);
        else out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string safe_lines(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // Each piece stops before its line feed, so a carriage return of CRLF text stays in the
        // piece and shows as "\r" at the line's end.
        out += one_line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

} // namespace formwick::testrun
