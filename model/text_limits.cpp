/*
 * Measures UTF-16 text by its UTF-8 size and removes whole characters, never half a surrogate
 * pair, to meet a byte limit or a code page. fit_utf8_before trims just before the cursor first
 * and only then from the end. remove_unholdable keeps the characters that holds accepts and moves
 * the cursor by the units kept before it.
 */
#include "model/text_limits.h"

#include <algorithm>

namespace formwick {

namespace {

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The length in UTF-16 units of the character starting at `at`.
std::size_t char_units(std::u16string_view text, std::size_t at) {
    // A high surrogate at the end, or one without a low surrogate after it, counts as one unit.
    return at + 1 < text.size() && is_high_surrogate(text[at]) && is_low_surrogate(text[at + 1]) ? 2 : 1;
}

char32_t code_point_at(std::u16string_view text, std::size_t at) {
    if (char_units(text, at) == 2)
        return 0x10000 + ((static_cast<char32_t>(text[at]) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    return text[at];
}

// '?' counts as held, because encode returns '?' both for it and for a character with no byte.
bool holds(const AnsiCodePage& codePage, char32_t cp) { return cp == U'?' || codePage.encode(cp) != '?'; }

} // namespace

std::size_t utf8_size(std::u16string_view text) { return utf16_to_utf8(text).size(); }

bool fit_utf8_before(std::u16string& text, std::size_t& cursor, std::size_t maxBytes) {
    bool removed = false;
    cursor = std::min(cursor, text.size());
    // Each pass measures the whole text again. Example: "abcé" (5 bytes) with cursor 4 and a limit
    // of 4 loses 'é', and the cursor becomes 3.
    while (cursor > 0 && utf8_size(text) > maxBytes) {
        std::size_t n = 1;
        // A surrogate pair just before the cursor is removed whole.
        if (cursor >= 2 && is_low_surrogate(text[cursor - 1]) && is_high_surrogate(text[cursor - 2])) n = 2;
        text.erase(cursor - n, n);
        cursor -= n;
        removed = true;
    }
    // Text after the cursor that alone is too long (it cannot come from one
    // edit) is cut at its end.
    while (!text.empty() && utf8_size(text) > maxBytes) {
        std::size_t n = text.size() >= 2 && is_low_surrogate(text.back()) && is_high_surrogate(text[text.size() - 2]) ? 2 : 1;
        text.erase(text.size() - n, n);
        removed = true;
    }
    // Trimming from the end may pass the cursor, so it is clamped again.
    cursor = std::min(cursor, text.size());
    return removed;
}

std::u16string unholdable_chars(std::u16string_view text, const AnsiCodePage& codePage) {
    std::u16string found;
    // Steps by char_units, so a surrogate pair is judged as one character.
    for (std::size_t at = 0; at < text.size(); at += char_units(text, at)) {
        const std::u16string_view one = text.substr(at, char_units(text, at));
        if (!holds(codePage, code_point_at(text, at)) && found.find(one) == std::u16string::npos) found += one;
    }
    return found;
}

std::u16string remove_unholdable(std::u16string& text, std::size_t& cursor, const AnsiCodePage& codePage) {
    const std::u16string found = unholdable_chars(text, codePage);
    // When nothing needs removing, the text and the cursor stay as they are.
    if (found.empty()) return found;
    std::u16string kept;
    std::size_t newCursor = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = char_units(text, at);
        const bool keep = holds(codePage, code_point_at(text, at));
        if (keep) kept.append(text, at, n);
        // Example: "aXb" with cursor 3 and X not held becomes "ab" with cursor 2.
        if (keep && at < cursor) newCursor += n;
        at += n;
    }
    text = std::move(kept);
    cursor = newCursor;
    return found;
}

} // namespace formwick
