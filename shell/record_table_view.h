// The tables of the terminal's and the received files: a read-only list
// table with row selection and its cells, the view of a data file's
// records (over one RecordTableModel), as Terminal Files and Receive Data
// Files both show them; and the named buttons beside them.
#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidgetItem>

class QPushButton;
class QTableView;
class QTableWidget;

namespace formwick {

class RecordTableModel;

// A read-only table (rows selected whole, one at a time) named `name`.
QTableWidget* make_file_table(const char* name, const QStringList& headers);
// A push button with objectName `name`.
QPushButton* named_button(const char* name, const QString& text);
// A cell that cannot be edited. With a `sortKey`, a click on the header
// sorts the column by it (a size by its bytes, not by its text).
QTableWidgetItem* table_cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
QTableWidgetItem* table_cell(const QString& text, qlonglong sortKey, Qt::Alignment align);
// The view of `model` named "records": read-only, rows selected whole,
// each row's line number at its left, sorted by a click on a header.
QTableView* make_record_view(RecordTableModel* model);
// Every column as wide as the texts on screen but the last, which fills
// the rest.
void fit_record_columns(QTableView& view, const RecordTableModel& model);
// Sizes the columns to the rows on screen and, unless sorted, scrolls to
// the last (the newest) record.
void show_newest(QTableView& view, const RecordTableModel& model);
// "1 record", "4 records".
QString counted_records(long long count);
// What the title above the records says after "Data 1 (NAME): ": the
// records and the lines that do not fit, or the lines while they are
// being counted.
QString records_summary(const RecordTableModel& model);

} // namespace formwick
