#include "report/markup_text.h"

#include "base/utf8_check.h"
#include "model/utf8.h"

namespace formwick {

namespace {

// The length of the UTF-8 sequence at `i` that markup may hold, or 0:
// bytes that are no well-formed UTF-8, and the noncharacters U+FFFE and
// U+FFFF, which are no XML characters either.
std::size_t markup_char_length(std::string_view s, std::size_t i) {
    const std::size_t n = utf8_well_formed_length(s, i);
    if (n == 3) {
        const std::uint32_t cp = utf8_code_point(s, i, n);
        if (cp == 0xFFFE || cp == 0xFFFF) return 0;
    }
    return n;
}

} // namespace

void append_markup_text(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if (c < 0x20) append_utf8(out, 0x2400 + c); // "␀" .. "␟"
                else if (c == 0x7F) append_utf8(out, 0x2421); // "␡"
                else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const std::size_t n = markup_char_length(text, i);
        if (n == 0) {
            append_utf8(out, 0xFFFD);
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
}

std::string markup_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_markup_text(out, text);
    return out;
}

} // namespace formwick
