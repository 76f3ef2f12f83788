#include "cli/testrun/shown_text.h"

#include <cstdio>

namespace formwick::testrun {

std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    const std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (n == 3 && c == 0xE0 && byte(i + 1) < 0xA0) return 0; // overlong
    if (n == 3 && c == 0xED && byte(i + 1) >= 0xA0) return 0; // surrogate
    if (n == 4 && c == 0xF0 && byte(i + 1) < 0x90) return 0;  // overlong
    if (n == 4 && c == 0xF4 && byte(i + 1) >= 0x90) return 0; // above U+10FFFF
    return n;
}

std::uint32_t utf8_code_point(std::string_view s, std::size_t i, std::size_t length) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t cp = static_cast<unsigned char>(s[i]) & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

namespace {

std::string hex_escape(const char* format, unsigned value) {
    char text[12];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string one_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(text, i);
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
        out += one_line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        out += '\n';
        start = end + 1;
    }
}

} // namespace formwick::testrun
