// The editor sheet: the tree property sheet with the eleven pages, working
// on one definition.
//
// The Startup page is shown first. A page loads its working copy the first
// time it is shown. OK asks the shown page to agree to be left, then
// commits every page that was ever shown, in sheet order; pages never shown
// leave their part of the definition as it was. Cancel, Escape and the
// close box change nothing.
#pragma once

#include "editors/editor_context.h"
#include "editors/prop_page.h"
#include "model/parameters.h"
#include "widgets/tree_property_sheet.h"

#include <vector>

class QTimer;

namespace formwick {

class CDialogs;
class CProblemsList;
struct Finding;

inline constexpr const char* kEditorSheetCaption = "Formwick Application Generator for R58 / KTM3300";
inline constexpr const char* kEmptyNodeMessage = "Please select a child item of '%s'.";

class CEditorSheet : public CTreePropertySheet {
    Q_OBJECT
public:
    CEditorSheet(CParameters& definition, CDialogs& dialogs, QWidget* parent = nullptr);
    ~CEditorSheet() override;

    // The page with this dialog id, or null.
    CPropPage* pageById(int dialogId) const;
    CPropPage* propPage(int index) const { return pages_[index]; }
    // Shows the page with this dialog id; false when the shown page refused.
    bool showPage(int dialogId);
    bool wasShown(int index) const { return loaded_[index]; }
    EditorContext& context() { return context_; }

    // The definition as OK would leave it now: every page that was shown
    // committed into a copy.
    CParameters workingCopy() const;
    // Checks the working copy and shows the findings under the pages. The
    // sheet does this by itself shortly after each click, key or change of
    // focus; OK is never refused for a finding.
    void refreshProblems();
    CProblemsList* problems() const { return problems_; }
    // Shows the page of the finding's place and gives the focus to the
    // control it names.
    void showFinding(const Finding& finding);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageShown(int index);
    bool commitAll();

    CParameters& definition_;
    EditorContext context_;
    std::vector<CPropPage*> pages_;
    std::vector<bool> loaded_;
    CProblemsList* problems_;
    QTimer* refresh_;
};

// Opens the sheet modally on `definition`; true when it was closed with OK
// (the definition then holds the committed pages). It opens beside
// `parent` (the terminal) where the screen has room, else where it fits
// best without covering more of it than it must.
bool edit_definition(CParameters& definition, CDialogs& dialogs, QWidget* parent = nullptr);

// Where a window of `size` (its frame) goes beside `anchor` (a frame) inside
// `available`: right of it when there is room, else left of it, else the
// side with more room, pushed inside the area; level with its top.
QPoint place_beside(const QRect& anchor, QSize size, const QRect& available);

} // namespace formwick
