/*
 * Checks and decodes UTF-8: is_valid_utf8 skips runs of ASCII eight bytes at a time and measures
 * every other sequence with utf8_well_formed_length, whose length utf8_code_point then takes to
 * decode it.
 */
#include "base/utf8_check.h"

namespace formwick {

bool is_valid_utf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time: most record text is.
        while (i + 8 <= n) {
            unsigned long long word = 0;
            for (int k = 0; k < 8; ++k) word |= static_cast<unsigned long long>(p[i + k]) << (8 * k);
            // Any set top bit marks a non-ASCII byte in the word; checking then goes on byte by
            // byte from the word's start.
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8_well_formed_length(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::size_t utf8_well_formed_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // Leads C0 and C1 could only start overlong forms, and leads above F4 or continuation bytes as
    // leads return 0.
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c == 0xE0) length = 3, low = 0xA0; // no overlong form
    else if (c >= 0xE1 && c <= 0xEC) length = 3;
    else if (c == 0xED) length = 3, high = 0x9F; // no surrogate halves
    else if (c >= 0xEE && c <= 0xEF) length = 3;
    else if (c == 0xF0) length = 4, low = 0x90; // no overlong form
    else if (c >= 0xF1 && c <= 0xF3) length = 4;
    else if (c == 0xF4) length = 4, high = 0x8F; // nothing above U+10FFFF
    else return 0;
    // A sequence cut off by the end of the text is malformed.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    // Bytes after the second must be continuation bytes of the form 10xxxxxx.
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

std::uint32_t utf8_code_point(std::string_view text, std::size_t i, std::size_t length) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // Expects a length from utf8_well_formed_length; for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
    // (0xA9 & 0x3F) gives 0xE9.
    std::uint32_t cp = static_cast<unsigned char>(text[i]) & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

} // namespace formwick
