/*
 * Builds a dialog from a page tree on the left and a caption label above a stacked widget on the
 * right. pages_ keeps each page's path, widget and tree item in the order added, and each item
 * stores its page index under kPageRole. Every page change, whether from tree navigation,
 * setActivePage or the step shortcuts, goes through treeSelectionChanged. That method asks
 * onLeave, switches the caption and the stack, then calls onShow. switching_ keeps it from
 * reacting when it moves the tree back after a refusal.
 */
#include "widgets/tree_property_sheet.h"

#include "widgets/ok_cancel_buttons.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace formwick {

namespace {
constexpr int kPageRole = Qt::UserRole + 1; // page index of a tree item, -1 for a bare node
}

CTreePropertySheet::CTreePropertySheet(QWidget* parent) : QDialog(parent) {
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("sheetTree"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    setTreeWidth(200);

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("sheetCaption"));
    QFont captionFont = caption_->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.2);
    caption_->setFont(captionFont);
    caption_->setFrameShape(QFrame::StyledPanel);
    caption_->setAutoFillBackground(true);
    caption_->setBackgroundRole(QPalette::AlternateBase);
    caption_->setMargin(4);

    stack_ = new QStackedWidget(this);
    emptyNode_ = new QLabel(stack_);
    emptyNode_->setObjectName(QStringLiteral("sheetEmptyNode"));
    emptyNode_->setAlignment(Qt::AlignCenter);
    emptyNode_->setWordWrap(true);
    // emptyNode_ is the stack's first widget, so it is what shows, still empty, until a node is
    // selected.
    stack_->addWidget(emptyNode_);

    QDialogButtonBox* buttons = make_ok_cancel(this);

    auto* right = new QVBoxLayout;
    right->addWidget(caption_);
    right->addWidget(stack_, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(tree_);
    body->addLayout(right, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addWidget(buttons);

    connect(tree_, &QTreeWidget::currentItemChanged, this, &CTreePropertySheet::treeSelectionChanged);
    // Each shortcut belongs to the whole dialog, so it steps pages wherever the focus is.
    const auto stepper = [this](QKeySequence keys, int delta) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, [this, delta] { step(delta); });
    };
    stepper(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    stepper(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    stepper(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    stepper(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

void CTreePropertySheet::setTreeWidth(int pixels) { tree_->setFixedWidth(pixels); }

void CTreePropertySheet::setFooter(QWidget* footer) {
    auto* top = static_cast<QVBoxLayout*>(layout());
    // The buttons were added last, so count()-1 is their slot; each footer goes below the earlier
    // footers and above the buttons.
    top->insertWidget(top->count() - 1, footer); // above the buttons
}

// Walks the path one level at a time, reusing a child with the same caption and otherwise creating
// an expanded bare node. "Barcode::Code 39" followed by "Barcode::EAN" therefore share one
// "Barcode" node. split always yields at least one part, so the result is never null.
QTreeWidgetItem* CTreePropertySheet::nodeFor(const QStringList& path) {
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* node = nullptr;
    for (const QString& part : path) {
        node = nullptr;
        const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
        for (int i = 0; i < count && !node; ++i) {
            QTreeWidgetItem* candidate = parent ? parent->child(i) : tree_->topLevelItem(i);
            if (candidate->text(0) == part) node = candidate;
        }
        if (!node) {
            node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
            node->setText(0, part);
            node->setToolTip(0, part); // captions wider than the tree are cut
            node->setData(0, kPageRole, -1);
            node->setExpanded(true);
        }
        parent = node;
    }
    return node;
}

int CTreePropertySheet::addPage(const QString& captionPath, QWidget* page) {
    const QStringList path = captionPath.split(QStringLiteral("::"));
    // Blocked so that any currentItemChanged raised while items are created cannot reach
    // treeSelectionChanged before this item has its page index.
    const bool blocked = tree_->blockSignals(true);
    QTreeWidgetItem* item = nodeFor(path);
    tree_->blockSignals(blocked);
    const int index = pageCount();
    // Overwrites the -1 set by nodeFor, which turns a bare node with the same path into this
    // page's node.
    item->setData(0, kPageRole, index);
    stack_->addWidget(page);
    pages_.push_back({captionPath, page, item});
    return index;
}

QString CTreePropertySheet::pageCaption(int index) const {
    return pages_[index].path.split(QStringLiteral("::")).back();
}

int CTreePropertySheet::pageOfItem(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kPageRole).toInt() : -1;
}

bool CTreePropertySheet::setActivePage(int index) {
    if (index < 0 || index >= pageCount()) return false;
    // setCurrentItem reaches treeSelectionChanged at once through the signal, so active_
    // afterwards shows whether onLeave allowed the switch.
    if (tree_->currentItem() != pages_[index].item) {
        tree_->setCurrentItem(pages_[index].item);
        return active_ == index;
    }
    // The item is already current but not active, so no signal would fire and the handler is
    // called directly.
    if (active_ != index) treeSelectionChanged(pages_[index].item, nullptr);
    return active_ == index;
}

void CTreePropertySheet::treeSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (switching_ || !current) return;
    const int next = pageOfItem(current);
    // Reselecting the shown page does nothing, while a bare node is handled again and its message
    // is refreshed.
    if (next == active_ && next >= 0) return;
    if (active_ >= 0 && onLeave && !onLeave(active_)) {
        // The shown page keeps the focus; the tree goes back to it.
        switching_ = true;
        // Sets the tree back to the page that refused; switching_ stops this change from running
        // the hooks again.
        tree_->setCurrentItem(pages_[active_].item);
        switching_ = false;
        return;
    }
    // A bare node leaves no page active, and onShow is not called for it.
    if (next < 0) {
        active_ = -1;
        showEmptyNode(current);
        return;
    }
    active_ = next;
    caption_->setText(pageCaption(next));
    stack_->setCurrentWidget(pages_[next].widget);
    if (onShow) onShow(next);
}

void CTreePropertySheet::showEmptyNode(QTreeWidgetItem* item) {
    caption_->setText(item->text(0));
    QString message = emptyNodeMessage_;
    message.replace(QStringLiteral("%s"), item->text(0));
    emptyNode_->setText(message);
    stack_->setCurrentWidget(emptyNode_);
}

void CTreePropertySheet::step(int delta) {
    if (pageCount() == 0) return;
    const int from = active_ < 0 ? 0 : active_;
    // Wraps around both ends: with 3 pages and page 0 shown, -1 gives (0-1+3)%3 = 2. With no page
    // shown, stepping counts from page 0, so +1 goes to page 1.
    setActivePage((from + delta + pageCount()) % pageCount());
}

void CTreePropertySheet::accept() {
    // The shown page is asked first, then onAccept; if either refuses, the dialog stays open.
    if (active_ >= 0 && onLeave && !onLeave(active_)) return;
    if (onAccept && !onAccept()) return;
    QDialog::accept();
}

} // namespace formwick
