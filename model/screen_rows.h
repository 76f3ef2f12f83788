// How many text rows the 128-pixel display holds with each font: the rows a
// form uses, the splash lines shown, the rows a check measures.
#pragma once

#include "model/startup.h"

namespace formwick {

inline constexpr int kScreenPixels = 128;
// Glyph heights of the built-in fonts a definition chooses.
inline constexpr int kLargeGlyphHeight = 16;
inline constexpr int kMediumGlyphHeight = 12;

// Font choices of forms, menus and the splash screen.
enum FontChoice { kFontChoiceLarge = 0, kFontChoiceMedium = 1, kFontChoiceCustom = 2 };

// Rows of the display for a glyph height; a height of 0 or less counts as
// the Large font's.
int screen_rows(int glyphHeight);

// The glyph height a font choice draws with: "Custom" without a custom font
// falls back to Large, as the terminal does.
int font_glyph_height(int fontChoice, bool customFontLoaded, int customGlyphHeight);
int font_glyph_height(int fontChoice, const CParamStartup& startup);

// Rows a form uses (at most its ten lines) with a glyph height.
int form_rows(int glyphHeight);
// Rows a form with font choice `font` uses under this start-up record.
int form_rows(int font, const CParamStartup& startup);

// Splash lines shown: none without the custom splash screen, else the rows
// of its font (at most the ten lines).
int splash_rows(const CParamStartup& startup);

} // namespace formwick
