/*
 * Keeps the custom font body together with the glyph height and width read from its header. The
 * splash line and constant accessors check their index: an index out of range returns empty text
 * or changes nothing. Text is stored through set_utf8 and read back through get_utf8.
 */
#include "model/startup.h"

#include "model/wide_font.h"

namespace formwick {

bool CParamStartup::setCustomFont(std::vector<std::uint8_t> body) {
    // Cleared first, so a refused body leaves no font rather than the old one.
    clearCustomFont();
    if (body.size() < 2) return false;
    const bool extended = is_wide_font(body.data(), body.size());
    if (extended && body.size() < kExtendedFontHeaderSize) return false;
    // In a wide font the height and width are the last two bytes of its header; otherwise they are
    // the first two bytes of the body.
    std::size_t header = extended ? kExtendedFontHeaderSize - 2 : 0;
    glyphHeight = body[header];
    glyphWidth = body[header + 1];
    customFontLength = static_cast<int>(body.size());
    customFont = std::move(body);
    return true;
}

void CParamStartup::clearCustomFont() {
    customFont.clear();
    // Asks the vector to give its memory back, not only to empty it.
    customFont.shrink_to_fit();
    customFontLength = 0;
    glyphWidth = 0;
    glyphHeight = 0;
}

std::u16string CParamStartup::splashLine(int i) const {
    if (i < 0 || i >= kSplashLineCount) return {};
    return get_utf8(splashLines[i].text);
}

void CParamStartup::setSplashLine(int i, std::u16string_view text) {
    if (i < 0 || i >= kSplashLineCount) return;
    set_utf8(splashLines[i].text, text);
}

std::u16string CParamStartup::constant(int i) const {
    if (i < 0 || i >= 3) return {};
    return get_utf8(constants[i]);
}

void CParamStartup::setConstant(int i, std::u16string_view text) {
    if (i < 0 || i >= 3) return;
    set_utf8(constants[i], text);
}

} // namespace formwick
