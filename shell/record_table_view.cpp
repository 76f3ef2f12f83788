/*
 * Builds the widgets the file windows share: list tables of SortableCell items, the record view
 * over a RecordTableModel, and the texts of record counts. table_cell can store a numeric sort key
 * under kSortKeyRole, and SortableCell's comparison prefers it to the text. records_summary reads
 * the model's counting state, so its text changes once the misfits are counted.
 */
#include "shell/record_table_view.h"

#include "shell/record_table_model.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace formwick {

namespace {

constexpr int kSortKeyRole = Qt::UserRole + 1;

// Sorted by its key where it has one, else by its text.
class SortableCell : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant a = data(kSortKeyRole), b = other.data(kSortKeyRole);
        // Keys compare as numbers only when both cells have one: keys 900 and 1200 put 900 first,
        // though the texts "1200" and "900" would put "1200" first.
        if (a.isValid() && b.isValid()) return a.toLongLong() < b.toLongLong();
        // Otherwise case-insensitive text order, which also covers a cell without a key.
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

QTableWidget* make_file_table(const char* name, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAlternatingRowColors(true);
    return table;
}

QPushButton* named_button(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QTableWidgetItem* table_cell(const QString& text, Qt::Alignment align) {
    auto* item = new SortableCell(text);
    // Without ItemIsEditable the cell stays read-only whatever the table's edit triggers are.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(align);
    return item;
}

QTableWidgetItem* table_cell(const QString& text, qlonglong sortKey, Qt::Alignment align) {
    QTableWidgetItem* item = table_cell(text, align);
    item->setData(kSortKeyRole, sortKey);
    return item;
}

QTableView* make_record_view(RecordTableModel* model) {
    auto* view = new QTableView;
    view->setObjectName(QStringLiteral("records"));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    // Rows of one height, so a million of them need no measuring.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    view->horizontalHeader()->setStretchLastSection(true);
    // Section -1 marks no column as sorted, matching the model's -1 for the file's order.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->horizontalHeader()->setSortIndicatorShown(true);
    // Header clicks now call RecordTableModel::sort; enabling also sorts once by the indicator
    // above, -1 ascending, which keeps the file's order.
    view->setSortingEnabled(true);
    return view;
}

void fit_record_columns(QTableView& view, const RecordTableModel& model) {
    // Sizing the last column to its contents would undo the stretch.
    for (int c = 0; c + 1 < model.columnCount(); ++c) view.resizeColumnToContents(c);
}

void show_newest(QTableView& view, const RecordTableModel& model) {
    fit_record_columns(view, model);
    // The bottom row is the newest only in the file's order; a sorted view is left where it is.
    if (model.sort_column() < 0) view.scrollToBottom();
}

QString counted_records(long long count) {
    // Grouped by the locale, singular only for exactly 1: 0 gives "0 records".
    return QStringLiteral("%1 %2").arg(QLocale().toString(count), count == 1 ? QStringLiteral("record") : QStringLiteral("records"));
}

QString records_summary(const RecordTableModel& model) {
    const QLocale locale;
    if (!model.counted())
        return QStringLiteral("%1 lines (looking for lines that do not fit...)").arg(locale.toString(model.lines()));
    // Records are the lines that fit. 1000 lines with 3 misfits give "997 records, and 3 lines
    // that do not fit the Data page (marked)".
    QString text = counted_records(model.lines() - model.misfits());
    if (model.misfits() > 0)
        text += QStringLiteral(", and %1 that %2 not fit the %3 (marked)")
                    .arg(model.misfits() == 1 ? QStringLiteral("1 line") : locale.toString(model.misfits()) + QStringLiteral(" lines"),
                         model.misfits() == 1 ? QStringLiteral("does") : QStringLiteral("do"), model.layout_page());
    return text;
}

} // namespace formwick
