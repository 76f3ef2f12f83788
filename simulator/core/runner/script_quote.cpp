/*
 * Turns a text into a quoted script string that a key script reads back byte for byte. Quote,
 * backslash, CR, LF and tab get named escapes; other control bytes and 127 are written as hex.
 */
#include "simulator/core/runner/script_quote.h"

#include <cstdio>

namespace formwick {

std::string quote_script_text(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\r': out += "\\r"; continue;
        case '\n': out += "\\n"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        // Byte 1 becomes \x01. Bytes from 128 up are copied unchanged.
        if (u < 32 || u == 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace formwick
