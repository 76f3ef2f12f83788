// The tables of the terminal's and the received files: a read-only list
// table with row selection, its cells, and a data file's records filled
// into one, as Terminal Files and Receive Data Files both show them; and
// the named buttons beside them.
#pragma once

#include "shell/data_records.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace formwick {

// A read-only table (rows selected whole, one at a time) named `name`.
QTableWidget* make_file_table(const char* name, const QStringList& headers);
// A push button with objectName `name`.
QPushButton* named_button(const char* name, const QString& text);
// A cell that cannot be edited.
QTableWidgetItem* table_cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// Shows `records` in `table`: its columns, a row per record, scrolled to
// the last (the newest) one.
void fill_record_table(QTableWidget& table, const RecordTable& records);
// Empties `table` of columns and rows.
void clear_record_table(QTableWidget& table);
// "1 record", "4 records".
QString counted_records(long long count);

} // namespace formwick
