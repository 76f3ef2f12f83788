/*
 * Implements a two-column grid in which only the second column can be edited, through a delegate
 * installed on that column alone. The delegate caps each line editor at the grid's maxLength and
 * then hands it to prepareEditor. setRow fills both cells of a row with filling_ raised, so
 * itemChanged reaches cellEdited only for user edits in column 1. viewportEvent replaces the
 * normal tooltip with the cell's full text, and shows it only when that text is wider than the
 * cell.
 */
#include "widgets/edit_grid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace formwick {

namespace {

// Line edits limited to the grid's text length.
class LimitedDelegate : public QStyledItemDelegate {
public:
    explicit LimitedDelegate(CEditGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The base delegate's default editor for text data is a QLineEdit; any other editor is
        // returned unchanged, with no length limit and no prepareEditor call.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(grid_->maxLength());
            // Runs after setMaxLength, so the owner's hook sees the limit already set and may
            // change it.
            if (grid_->prepareEditor) grid_->prepareEditor(line);
        }
        return editor;
    }

private:
    CEditGrid* grid_;
};

} // namespace

CEditGrid::CEditGrid(const QString& firstHeader, const QString& secondHeader, QWidget* parent)
    : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({firstHeader, secondHeader});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The grid is the delegate's QObject parent and so deletes it; column 0 keeps the default
    // delegate, but its items are not editable anyway.
    setItemDelegateForColumn(1, new LimitedDelegate(this));
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Without the filling_ check, every setRow would report its own fill as a user edit.
        if (!filling_ && item->column() == 1) emit cellEdited(item->row(), item->text());
    });
}

void CEditGrid::setRowCountTo(int rows) { setRowCount(rows); }

void CEditGrid::setRow(int row, const QString& fixedText, const QString& editText) {
    // Both setItem calls below emit itemChanged; the flag keeps them from reaching cellEdited.
    filling_ = true;
    auto* fixed = new QTableWidgetItem(fixedText);
    // Only ItemIsEnabled is set, so the cell is neither selectable nor editable.
    fixed->setFlags(Qt::ItemIsEnabled); // the first column is a fixed column: never edited
    fixed->setBackground(palette().button());
    setItem(row, 0, fixed);
    setItem(row, 1, new QTableWidgetItem(editText));
    filling_ = false;
}

QString CEditGrid::editText(int row) const {
    const QTableWidgetItem* i = item(row, 1);
    return i ? i->text() : QString();
}

bool CEditGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const QString text = index.data().toString();
            // The 8 pixels are an allowance beyond the text's width: text 100 px wide in a 105 px
            // cell needs 108, so the tip is shown.
            const int needed = fontMetrics().horizontalAdvance(text) + 8;
            if (needed > visualRect(index).width()) {
                QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
                return true;
            }
        }
        // When the text fits or there is no cell, any open tip is hidden and the event is
        // consumed, so the base class never shows an item tooltip.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

} // namespace formwick
