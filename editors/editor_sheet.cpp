#include "editors/editor_sheet.h"

#include "checks/check_definition.h"
#include "checks/places.h"
#include "editors/editor_pages.h"
#include "editors/problems_list.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace formwick {

namespace {

// The page that shows each area of a place.
int page_of(PlaceRef::Area area) {
    switch (area) {
    case PlaceRef::Startup: return kPageStartup;
    case PlaceRef::Form: return kPageForm;
    case PlaceRef::Menu: return kPageMenu;
    case PlaceRef::Lookup: return kPageLookup;
    case PlaceRef::Data: return kPageData;
    case PlaceRef::Language: return kPageLanguage;
    default: return -1;
    }
}

} // namespace

CEditorSheet::CEditorSheet(CParameters& definition, CDialogs& dialogs, QWidget* parent)
    : CTreePropertySheet(parent), definition_(definition), context_(dialogs) {
    setObjectName(QStringLiteral("editorSheet"));
    setWindowTitle(QString::fromUtf8(kEditorSheetCaption));
    setEmptyNodeMessage(QString::fromUtf8(kEmptyNodeMessage));
    setTreeWidth(200);
    // The font values start from the definition; the Startup page publishes
    // them again whenever it is left.
    context_.publishFont(definition_.startup);

    for (const PageEntry& entry : kEditorPages) {
        CPropPage* page = entry.make(context_);
        addPage(QString::fromUtf8(entry.captionPath), page);
        pages_.push_back(page);
    }
    loaded_.assign(pages_.size(), false);

    problems_ = new CProblemsList(this);
    setFooter(problems_);
    connect(problems_, &CProblemsList::chosen, this, [this](int i) {
        // A copy: showing the place may refresh the list.
        const Finding finding = problems_->findings().list[static_cast<std::size_t>(i)];
        showFinding(finding);
    });
    refresh_ = new QTimer(this);
    refresh_->setSingleShot(true);
    refresh_->setInterval(150);
    connect(refresh_, &QTimer::timeout, this, &CEditorSheet::refreshProblems);
    // Every user action that can change a page ends in one of the events
    // watched here (the pages store on clicks, keys and focus lost).
    qApp->installEventFilter(this);

    onShow = [this](int index) { pageShown(index); };
    onLeave = [this](int index) { return pages_[index]->deactivate(); };
    onAccept = [this] { return commitAll(); };
    setActivePage(0);
    refreshProblems();
    // The sheet keeps the size it opens at while pages are filled and
    // findings come and go: a page whose texts arrive when it is first shown
    // makes do with the room there is, and the user may still resize it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(minimumSizeHint());
    resize(sizeHint());
}

CEditorSheet::~CEditorSheet() { qApp->removeEventFilter(this); }

CParameters CEditorSheet::workingCopy() const {
    CParameters copy = definition_;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (loaded_[i]) pages_[i]->commit(copy);
    return copy;
}

void CEditorSheet::refreshProblems() { problems_->setFindings(check_definition(workingCopy())); }

bool CEditorSheet::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusOut:
    case QEvent::Wheel:
        if (watched->isWidgetType() && isVisible()) refresh_->start();
        break;
    default: break;
    }
    return false;
}

void CEditorSheet::showFinding(const Finding& finding) {
    const PlaceRef place = parse_place(finding.place);
    const int pageId = page_of(place.area);
    if (pageId < 0 || !showPage(pageId)) return;
    if (QWidget* control = pageById(pageId)->showPlace(place, finding.rule)) control->setFocus(Qt::OtherFocusReason);
}

CPropPage* CEditorSheet::pageById(int dialogId) const {
    for (CPropPage* page : pages_)
        if (page->dialogId() == dialogId) return page;
    return nullptr;
}

bool CEditorSheet::showPage(int dialogId) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->dialogId() == dialogId) return setActivePage(static_cast<int>(i));
    return false;
}

void CEditorSheet::pageShown(int index) {
    if (!loaded_[index]) {
        pages_[index]->loadWorkingCopy(definition_);
        loaded_[index] = true;
    }
    pages_[index]->activate();
    refresh_->start();
}

bool CEditorSheet::commitAll() {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (loaded_[i]) pages_[i]->commit(definition_);
    return true;
}

QPoint place_beside(const QRect& anchor, QSize size, const QRect& available) {
    constexpr int kGap = 8;
    const int right = anchor.right() + 1 + kGap;
    const int left = anchor.left() - kGap - size.width();
    int x;
    if (right + size.width() <= available.right() + 1)
        x = right;
    else if (left >= available.left())
        x = left;
    else
        x = available.right() + 1 - anchor.right() >= anchor.left() - available.left() ? right : left;
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    const int y = std::clamp(anchor.top(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    return {x, y};
}

bool edit_definition(CParameters& definition, CDialogs& dialogs, QWidget* parent) {
    CEditorSheet sheet(definition, dialogs, parent);
    if (parent && parent->isVisible() && parent->screen()) {
        sheet.adjustSize();
        // The frame the window system adds is not known before the sheet is
        // shown: a title bar's worth is kept free.
        const int frame = sheet.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QSize outer = sheet.size() + QSize(0, frame);
        sheet.move(place_beside(parent->frameGeometry(), outer, parent->screen()->availableGeometry()));
    }
    return sheet.exec() == QDialog::Accepted;
}

} // namespace formwick
