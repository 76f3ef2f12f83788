/*
 * Measures text against the display fonts. font_cells gives the cell size of a font choice,
 * text_chars counts characters as the runtime does, and undrawable_char finds the first character
 * the chosen font would draw as '?'.
 */
#include "checks/screen_fit.h"

#include "model/screen_rows.h"
#include "model/wide_font.h"
#include "runtime/text/char_map.h"
#include "runtime/text/rt_printf.h"
#include "simulator/core/fonts/builtin_fonts.h"

namespace formwick {

namespace {

// Built-in fonts start with their glyph height and width.
FontCells builtin_cells(int font, const char* name) {
    const std::uint8_t* image = builtin_font(font);
    // Byte 0 of the image is the height and byte 1 the width, hence the crossed order against
    // FontCells' width, height.
    return FontCells{image[1], image[0], false, name};
}

} // namespace

FontCells font_cells(const CParameters& p, int font_choice) {
    const CParamStartup& s = p.startup;
    // The custom font is used only when it is chosen, present and has both glyph sizes positive;
    // otherwise any choice but Medium gets Large.
    if (font_choice == kFontChoiceCustom && s.hasCustomFont() && s.glyphWidth > 0 && s.glyphHeight > 0) {
        bool wide = is_wide_font(s.customFont.data(), s.customFont.size());
        return FontCells{s.glyphWidth, s.glyphHeight, wide, "Custom"};
    }
    if (font_choice == kFontChoiceMedium) return builtin_cells(2, "Medium");
    return builtin_cells(3, "Large");
}

int text_chars(std::string_view utf8) { return rt_text_length(std::string(utf8).c_str()); }

std::string undrawable_char(std::string_view utf8, const FontCells& font) {
    const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t at = 0; at < utf8.size();) {
        int code_point = 0;
        std::size_t n = utf8_decode_display(u + at, utf8.size() - at, code_point);
        // A literal '?' in the text is skipped, since its glyph is '?' anyway; any other code
        // point that maps to '?' has no glyph in this font.
        if (code_point != '?' && glyph_for_code_point(code_point, font.wide) == '?')
            return std::string(utf8.substr(at, n));
        at += n;
    }
    return {};
}

} // namespace formwick
