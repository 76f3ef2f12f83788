#include "shell/record_table_view.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace formwick {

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
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(align);
    return item;
}

void fill_record_table(QTableWidget& table, const RecordTable& records) {
    table.setColumnCount(static_cast<int>(records.headers.size()));
    QStringList headers;
    for (const std::string& h : records.headers) headers << QString::fromStdString(h);
    table.setHorizontalHeaderLabels(headers);
    table.setRowCount(static_cast<int>(records.rows.size()));
    for (int r = 0; r < static_cast<int>(records.rows.size()); ++r) {
        const auto& row = records.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c)
            table.setItem(r, c, table_cell(QString::fromStdString(row[static_cast<std::size_t>(c)])));
    }
    // Every column as wide as its texts but the last, which fills the rest
    // (sizing it to its contents would undo the stretch once shown).
    for (int c = 0; c + 1 < table.columnCount(); ++c) table.resizeColumnToContents(c);
    table.scrollToBottom();
}

void clear_record_table(QTableWidget& table) {
    table.setRowCount(0);
    table.setColumnCount(0);
}

QString counted_records(long long count) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("record") : QStringLiteral("records"));
}

} // namespace formwick
