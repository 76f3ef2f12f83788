/*
 * Presents one stored collection table as a Qt table model that reads its rows lazily. A reload
 * fetches only the filtered, ordered list of row ids. row then reads rows by id in pages and keeps
 * a bounded number of them, dropping the least recently used. The columns are the table's own
 * followed by Terminal and Received, and number values that do not parse are tinted. Table, filter
 * and sort changes all go through reload, which resets the model and empties the page cache.
 */
#include "shell/collection_record_model.h"
#include "shell/std_text.h"

#include "collect/record_day.h"
#include "collect/row_match.h"

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

namespace formwick {

namespace {

// Page n holds the rows at indexes n*256 to n*256+255; for example, row 600 lies in page 2 at
// offset 88.
constexpr int kPageRows = 256;
// With 24 kept pages, at most 6144 rows are held in memory at once.
constexpr std::size_t kKeptPages = 24;

bool is_number(const std::string& s) {
    double v = 0;
    return number_value(s, v);
}

} // namespace

CollectionRecordModel::CollectionRecordModel(QObject* parent) : QAbstractTableModel(parent) {}

bool CollectionRecordModel::show_table(CollectionReader& store, const StoredTable& table, std::string& error) {
    store_ = &store;
    table_ = table;
    // A new table starts unfiltered and in the store's default order.
    filter_ = RowFilter{};
    order_ = RowOrder{};
    return reload(error);
}

bool CollectionRecordModel::set_filter(const RowFilter& filter, std::string& error) {
    filter_ = filter;
    return reload(error);
}

void CollectionRecordModel::clear() {
    beginResetModel();
    store_ = nullptr;
    table_ = StoredTable{};
    ids_.clear();
    pages_.clear();
    pageUse_.clear();
    endResetModel();
}

// When the id query fails, the id list is emptied so the view shows no rows, and the store's error
// is handed back. Every reload also drops the cached pages, since their ids may have moved.
bool CollectionRecordModel::reload(std::string& error) {
    beginResetModel();
    pages_.clear();
    pageUse_.clear();
    readError_.clear();
    bool ok = true;
    if (store_) {
        ok = store_->row_ids(table_.name, table_.columns, filter_, order_, ids_);
        if (!ok) {
            error = store_->error();
            ids_.clear();
        }
    }
    endResetModel();
    return ok;
}

const ShownRow* CollectionRecordModel::row(int index) const {
    // An index out of range or a model without a store gives null, and so does a page that cannot
    // be read.
    if (!store_ || index < 0 || index >= static_cast<int>(ids_.size())) return nullptr;
    const long long page = index / kPageRows;
    auto at = pages_.find(page);
    if (at == pages_.end()) {
        const auto first = static_cast<std::size_t>(page * kPageRows);
        const std::vector<long long> ids(ids_.begin() + static_cast<std::ptrdiff_t>(first),
                                         ids_.begin() + static_cast<std::ptrdiff_t>(std::min(first + kPageRows, ids_.size())));
        std::vector<ShownRow> rows;
        if (!store_->rows_by_id(table_.name, table_.columns, ids, rows)) {
            readError_ = from_std(store_->error());
            return nullptr;
        }
        // When the cache is full, the page at the front of pageUse_, which is the least recently
        // used, is dropped before the new one is added.
        if (pages_.size() >= kKeptPages) {
            pages_.erase(pageUse_.front());
            pageUse_.erase(pageUse_.begin());
        }
        at = pages_.emplace(page, std::move(rows)).first;
    } else {
        // A cached page is moved to the back of the use list, so pageUse_ lists each cached page
        // once, oldest first.
        pageUse_.erase(std::find(pageUse_.begin(), pageUse_.end(), page));
    }
    pageUse_.push_back(page);
    const auto& rows = at->second;
    const auto offset = static_cast<std::size_t>(index - page * kPageRows);
    // A page can hold fewer rows than its ids if the store returned fewer, and then the row is
    // null.
    return offset < rows.size() ? &rows[offset] : nullptr;
}

int CollectionRecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int CollectionRecordModel::columnCount(const QModelIndex& parent) const {
    // Two extra columns follow the record's columns: the terminal at index columns.size() and the
    // received time after it.
    return parent.isValid() || !store_ ? 0 : static_cast<int>(table_.columns.size()) + 2;
}

QVariant CollectionRecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto column = static_cast<std::size_t>(index.column());
    const bool record = column < table_.columns.size();
    const bool number = record && table_.columns[column].kind == ColumnKind::number;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole)
        return {};
    const ShownRow* r = row(index.row());
    // An unreadable row shows the last read error in its first column only, and its other cells
    // stay empty.
    if (!r) return role == Qt::DisplayRole && index.column() == 0 ? QStringLiteral("Cannot be read: ") + readError_ : QVariant();
    if (record && column >= r->values.size()) return {};
    const std::string value = record ? r->values[column] : column == table_.columns.size() ? r->terminal : local_time(r->receivedAt);
    // A number cell is a misfit only when it is non-empty and number_value rejects it, so empty
    // cells are never flagged.
    const bool misfit = number && !value.empty() && !is_number(value);
    switch (role) {
    case Qt::DisplayRole: return from_std(value);
    case Qt::ToolTipRole:
        return misfit ? QStringLiteral("%1 is no number, as %2 should be").arg(from_std(value), from_std(table_.columns[column].label))
                      : QVariant();
    case Qt::BackgroundRole: return misfit ? QVariant(QBrush(QColor(255, 224, 224))) : QVariant();
    case Qt::ForegroundRole: return misfit ? QVariant(QBrush(QColor(128, 0, 0))) : QVariant();
    default: return {};
    }
}

QVariant CollectionRecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0) return {};
    if (orientation == Qt::Vertical) {
        // Row headers count from 1.
        if (role == Qt::DisplayRole) return section + 1;
        return {};
    }
    const auto c = static_cast<std::size_t>(section);
    if (c < table_.columns.size()) {
        if (role == Qt::DisplayRole) return from_std(table_.columns[c].label);
        if (role == Qt::ToolTipRole) return QStringLiteral("%1 (click to sort)").arg(from_std(table_.columns[c].name));
        return {};
    }
    if (role == Qt::DisplayRole) return c == table_.columns.size() ? QStringLiteral("Terminal") : QStringLiteral("Received");
    if (role == Qt::ToolTipRole)
        return c == table_.columns.size() ? QStringLiteral("The terminal that sent the record")
                                          : QStringLiteral("When the delivery was received; click to show the records as they came");
    return {};
}

void CollectionRecordModel::sort(int column, Qt::SortOrder order) {
    // The record's columns sort by value; Terminal and Received give the
    // order the records came in.
    order_.column = column < static_cast<int>(table_.columns.size()) ? column : -1;
    order_.descending = order == Qt::DescendingOrder;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::string error;
    if (!reload(error)) readError_ = from_std(error);
    // The wait cursor is restored after the reload, whether it succeeded or failed.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace formwick
