// RecordTableModel: a data file's records as the windows show them, read
// as they are shown. Opening a file only finds where its lines start; a row
// is decoded by collect/'s decoder when the view asks for it, so a file of
// a million records opens at once and the window holds little memory. The
// header shows each column's label (its stable name as the tool tip); a
// line that does not fit the record layout is a row of its own, tinted,
// saying why. A click on a header sorts by that column. The lines that do
// not fit are counted a slice at a time after the file opens.
#pragma once

#include "collect/record_rows.h"

#include <QAbstractTableModel>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

namespace formwick {

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr);
    ~RecordTableModel() override;

    // Shows the records of `file` decoded by `decoder`, in the order of the
    // column sorted by before; false (and empty) with the reason in `error`.
    bool show_file(RecordDecoder decoder, const std::filesystem::path& file, std::string& error);
    // The same for a file of any layout (a lookup file's as well).
    bool show_file(std::unique_ptr<const LineDecoder> decoder, const std::filesystem::path& file, std::string& error);
    // Shows nothing and lets go of the file and its rows.
    void clear();

    long long lines() const { return rows_ ? rows_->count() : 0; }
    // Whether every line was looked at, and how many did not fit.
    bool counted() const { return !rows_ || rows_->checked() == rows_->count(); }
    long long misfits() const { return rows_ ? rows_->misfits() : 0; }
    // The sorted column (-1: the file's order).
    int sort_column() const { return sortColumn_; }
    // The page whose layout the shown file does not fit ("Data page").
    QString layout_page() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The lines that do not fit were all counted (counted() is true).
    void misfits_counted();

private:
    void count_some();

    std::unique_ptr<RecordRows> rows_;
    QTimer counting_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace formwick
