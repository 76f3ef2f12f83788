// The Collection window's "Counted against expected" tab: which record
// field is counted and which lookup field holds the expected quantity
// (chosen in two lists, as the report's --counted and --expected), the
// totals, each key's expected, counted and difference (largest differences
// first) and a chart of the largest.
#pragma once

#include "collect/collection_reader.h"
#include "report/collection_summary.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace formwick {

class CountedView : public QWidget {
    Q_OBJECT
public:
    // Offers the fields of `lookups` but their keys as the expected quantity.
    explicit CountedView(const std::vector<StoredLookup>& lookups, QWidget* parent = nullptr);
    // Offers the number columns of `columns` to count, and shows nothing yet.
    void set_columns(const std::vector<TableColumn>& columns);

    // Shows the count of `summary` and selects the fields it used.
    void show_summary(const CollectionSummary& summary);
    void show_text(const QString& text);

    QComboBox* counted_box() const { return countedBox_; }
    QComboBox* expected_box() const { return expectedBox_; }
    QTableWidget* table() const { return table_; }
    QLabel* totals() const { return totals_; }

signals:
    // The user chose other fields (their names).
    void fields_chosen(const QString& counted, const QString& expected);

private:
    void chosen();

    QComboBox* countedBox_;
    QComboBox* expectedBox_;
    QLabel* totals_;
    QTableWidget* table_;
    QVBoxLayout* chartPlace_;
    bool showing_ = false;
};

} // namespace formwick
