// What the pages of one editor sheet share besides the definition: the
// custom-font values published by the Startup page, and the dialog seam
// through which every page shows its messages.
#pragma once

#include "model/startup.h"

namespace formwick {

class CDialogs;

struct EditorContext {
    explicit EditorContext(CDialogs& d) : dialogs(d) {}

    // True while the Startup page's working copy holds a custom font.
    bool customFontLoaded = false;
    // The glyph height of that custom font.
    int customGlyphHeight = 0;
    CDialogs& dialogs;

    // Publishes the font values of a start-up record (the Startup page does
    // this each time it is left; the sheet once when it opens).
    void publishFont(const CParamStartup& startup);
    // Rows a form or menu with font choice `font` uses under the published
    // font values.
    int formRows(int font) const;
};

} // namespace formwick
