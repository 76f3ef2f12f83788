/*
 * Turns a font choice into a glyph height and a glyph height into display rows by dividing 128
 * pixels with integer division, then caps the rows at a form's or a splash screen's line count.
 * Example: Large (16) gives 8 rows and Medium (12) gives 10.
 */
#include "model/screen_rows.h"

#include "model/form.h"

#include <algorithm>

namespace formwick {

// Falling back to 16 also keeps a zero height from dividing by zero.
int screen_rows(int glyphHeight) { return kScreenPixels / (glyphHeight > 0 ? glyphHeight : kLargeGlyphHeight); }

int font_glyph_height(int fontChoice, bool customFontLoaded, int customGlyphHeight) {
    if (fontChoice == kFontChoiceMedium) return kMediumGlyphHeight;
    // The custom height is used only when a custom font is loaded and its height is positive;
    // otherwise Large is used.
    if (fontChoice == kFontChoiceCustom && customFontLoaded && customGlyphHeight > 0) return customGlyphHeight;
    return kLargeGlyphHeight;
}

int font_glyph_height(int fontChoice, const CParamStartup& startup) {
    return font_glyph_height(fontChoice, startup.hasCustomFont(), startup.glyphHeight);
}

int form_rows(int glyphHeight) { return std::min(screen_rows(glyphHeight), kFormLineCount); }

int form_rows(int font, const CParamStartup& startup) { return form_rows(font_glyph_height(font, startup)); }

int splash_rows(const CParamStartup& startup) {
    if (!startup.useCustomSplash) return 0;
    return std::min(screen_rows(font_glyph_height(startup.splashFont, startup)), kSplashLineCount);
}

} // namespace formwick
