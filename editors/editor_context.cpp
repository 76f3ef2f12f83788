/*
 * Records the Startup page's custom-font values and turns a form's font choice into screen rows
 * under them.
 */
#include "editors/editor_context.h"

#include "model/screen_rows.h"

namespace formwick {

void EditorContext::publishFont(const CParamStartup& startup) {
    customFontLoaded = startup.hasCustomFont();
    customGlyphHeight = startup.glyphHeight;
}

int EditorContext::formRows(int font) const {
    return form_rows(font_glyph_height(font, customFontLoaded, customGlyphHeight));
}

} // namespace formwick
