// CollectionRecordModel: the records of a stored table as the Collection
// window shows them, read a page at a time. Showing a table asks the store
// only for the ids of the rows in the order and filter chosen (the store
// sorts and filters); a page of rows is read when the view first paints
// it, and only a few pages are kept, so a million records open at once and
// scroll at the frame rate. The columns are the record's, labelled (their
// names as tool tips), then Terminal and Received; a click on a record
// column's header sorts by it. A number column's value that is no number is
// tinted as the other tables tint a line that does not fit.
#pragma once

#include "collect/collection_reader.h"

#include <QAbstractTableModel>

#include <map>
#include <string>
#include <vector>

namespace formwick {

class CollectionRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CollectionRecordModel(QObject* parent = nullptr);

    // Shows `table` of `store` (which outlives the model or is shown no
    // more by clear()); false (and empty) with the reason in `error`.
    bool show_table(CollectionReader& store, const StoredTable& table, std::string& error);
    // Shows only the rows passing `filter`; false with the reason.
    bool set_filter(const RowFilter& filter, std::string& error);
    void clear();

    const StoredTable& table() const { return table_; }
    const RowFilter& filter() const { return filter_; }
    // The ids of the rows shown, in their order (for exports).
    const std::vector<long long>& ids() const { return ids_; }
    // The last failure to read a page ("" when none).
    const QString& read_error() const { return readError_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool reload(std::string& error);
    // The row at `index`, reading its page when it is not kept; null when
    // the page cannot be read.
    const ShownRow* row(int index) const;

    CollectionReader* store_ = nullptr;
    StoredTable table_;
    RowFilter filter_;
    RowOrder order_;
    std::vector<long long> ids_;
    mutable std::map<long long, std::vector<ShownRow>> pages_; // by page number
    mutable std::vector<long long> pageUse_;                   // least recently read first
    mutable QString readError_;
};

} // namespace formwick
