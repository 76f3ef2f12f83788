// The eleven pages of the editor sheet, in sheet order, with their dialog
// ids, caption paths and makers.
#pragma once

#include "editors/editor_page_ids.h"
#include "editors/prop_page.h"

#include <array>

namespace formwick {

using PageMaker = CPropPage* (*)(EditorContext&);

struct PageEntry {
    int dialogId;
    const char* captionPath; // "Parent::Child" puts the page below "Parent"
    PageMaker make;
};

inline constexpr int kEditorPageCount = 11;
extern const std::array<PageEntry, kEditorPageCount> kEditorPages;

} // namespace formwick
