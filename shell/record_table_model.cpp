/*
 * Implements the record table over RecordRows. show_file swaps in fresh rows inside a model reset
 * and reapplies the remembered sort. It then checks lines for misfits in slices of kCountSlice:
 * one slice at once, the rest from a zero-interval timer, until misfits_counted is emitted. data
 * and headerData decode only the row asked for. The sort column and order outlive the file, so the
 * next file opens in the same order.
 */
#include "shell/record_table_model.h"
#include "shell/std_text.h"

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QGuiApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace formwick {

namespace {

// Lines decoded at once to count those that do not fit: at opening (a
// small file is counted before it shows) and then on each turn of the
// event loop.
constexpr long long kCountSlice = 20000;

} // namespace

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // With interval 0 the timer fires on each turn of the event loop, so counting runs between
    // user events.
    counting_.setInterval(0);
    connect(&counting_, &QTimer::timeout, this, &RecordTableModel::count_some);
}

RecordTableModel::~RecordTableModel() = default;

bool RecordTableModel::show_file(RecordDecoder decoder, const std::filesystem::path& file, std::string& error) {
    return show_file(std::make_unique<RecordDecoder>(std::move(decoder)), file, error);
}

bool RecordTableModel::show_file(std::unique_ptr<const LineDecoder> decoder, const std::filesystem::path& file,
                                 std::string& error) {
    beginResetModel();
    // The old rows' counting ends here; it restarts below only if the new file still has lines
    // left to check.
    counting_.stop();
    rows_ = std::make_unique<RecordRows>(std::move(decoder));
    const bool opened = rows_->open(file, error);
    // On failure the model stays empty (no rows, no columns) and the caller has only `error`.
    if (!opened) rows_.reset();
    else if (sortColumn_ >= 0 || sortOrder_ == Qt::DescendingOrder) rows_->sort_by(sortColumn_, sortOrder_ == Qt::DescendingOrder);
    endResetModel();
    // A file of up to 20000 lines is fully counted before this returns; the timer only takes the
    // rest.
    if (rows_ && !rows_->check(kCountSlice)) counting_.start();
    return opened;
}

QString RecordTableModel::layout_page() const {
    return QString::fromLatin1(rows_ ? rows_->decoder().layout_page() : "Data page");
}

void RecordTableModel::clear() {
    beginResetModel();
    counting_.stop();
    rows_.reset();
    endResetModel();
#if defined(__GLIBC__)
    // The rows were many small blocks: hand the freed pages back.
    malloc_trim(0);
#endif
}

void RecordTableModel::count_some() {
    // Once check reports every line looked at, or no rows remain, the timer stops and the signal
    // says counted() now holds.
    if (!rows_ || rows_->check(kCountSlice)) {
        counting_.stop();
        emit misfits_counted();
    }
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->count());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->decoder().table_columns().size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!rows_ || !index.isValid()) return {};
    const auto& columns = rows_->decoder().table_columns();
    const RecordRow& row = rows_->row(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A misfit row shows its reason in the first column only; its other cells stay blank.
        if (!row.fits) return index.column() == 0 ? QStringLiteral("Does not fit: ") + from_std(row.why) : QVariant();
        return column < row.values.size() ? from_std(row.values[column]) : QVariant();
    case Qt::ToolTipRole:
        if (!row.fits) return QStringLiteral("Line %1 does not fit the %2: %3").arg(row.line).arg(layout_page(), from_std(row.why));
        return {};
    case Qt::BackgroundRole:
        if (!row.fits) return QBrush(QColor(255, 224, 224));
        return {};
    case Qt::ForegroundRole:
        if (!row.fits) return QBrush(QColor(128, 0, 0));
        return {};
    case Qt::TextAlignmentRole:
        if (row.fits && column < columns.size() && columns[column].kind == ColumnKind::number)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!rows_ || section < 0) return {};
    if (orientation == Qt::Vertical) {
        // The file's line number, not the row index, so it still points at the line after sorting.
        if (role == Qt::DisplayRole && section < rows_->count()) return QString::number(rows_->row(section).line);
        if (role == Qt::ToolTipRole) return QStringLiteral("The line in the file");
        return {};
    }
    const auto& columns = rows_->decoder().table_columns();
    if (section >= static_cast<int>(columns.size())) return {};
    const TableColumn& c = columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return from_std(c.label);
    if (role == Qt::ToolTipRole) return QStringLiteral("%1 (click to sort)").arg(from_std(c.name));
    return {};
}

void RecordTableModel::sort(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    if (!rows_) return;
    const bool wait = rows_->count() > 100000;
    if (wait) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The row and column counts stay the same, so a layout change serves instead of a reset.
    emit layoutAboutToBeChanged();
    rows_->sort_by(column, order == Qt::DescendingOrder);
    emit layoutChanged();
    if (wait) QGuiApplication::restoreOverrideCursor();
}

} // namespace formwick
