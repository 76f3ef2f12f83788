// CollectionWindow: what a collection store holds, for the person who
// counted. Tabs show the deliveries as a list (terminal, file, received,
// records, what the delivery was, in words), the records of a data file
// (chosen above the tabs) in a table read a page at a time, sorted by a
// click on a header and filtered by terminal, day and a text, the report's
// charts, and the count against the expected quantities of a lookup file.
// Below them: Export as CSV (with its choices), Export as Excel Workbook
// and Save Report, of the records shown; the exports are written by the
// core's writers (collection_window_exports.cpp).
//
// The charts and the count need one pass over the records: it is made when
// one of their tabs is first shown (or a report or workbook asks for it),
// never at opening, so a million records open at once.
#pragma once

#include "collect/collection_reader.h"
#include "model/parameters.h"
#include "report/collection_summary.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

namespace formwick {

class CDialogs;
class CollectionRecordModel;
class CountedView;
class CsvChoices;
class StoredSettings;
class CollectionChartsView;

class CollectionWindow : public QWidget {
    Q_OBJECT
public:
    // Shows `store`; `application` is the definition's file name (or empty)
    // as the report names it.
    CollectionWindow(std::unique_ptr<CollectionReader> store, const CParameters& definition, const QString& application,
                     CDialogs& dialogs, StoredSettings& settings, QWidget* parent = nullptr);
    ~CollectionWindow() override;

    QTableWidget* deliveries() const { return deliveries_; }
    QTableView* records() const { return records_; }
    CollectionRecordModel* record_model() const { return model_; }
    QComboBox* table_box() const { return tableBox_; }
    QComboBox* terminal_box() const { return terminalBox_; }
    QComboBox* day_box() const { return dayBox_; }
    QLineEdit* text_box() const { return textBox_; }
    QTabWidget* tabs() const { return tabs_; }
    CountedView* counted_view() const { return counted_; }
    CollectionChartsView* charts_view() const { return charts_; }
    CsvChoices* csv_choices() const { return csvChoices_; }
    QLabel* status() const { return status_; }
    // The summary of the table shown, made when not yet made; null when
    // it cannot be (said in the status line).
    const CollectionSummary* summary();

    void cmd_export_csv();
    void cmd_export_workbook();
    void cmd_save_report();

protected:
    void keyPressEvent(QKeyEvent* event) override; // Escape closes it

private:
    void show_table(int index);
    void fill_deliveries();
    void fill_terminals();
    void fill_days();
    void apply_filter();
    void show_record_count();
    void tab_shown(int index);
    // Makes the summary again with the counted and expected fields chosen.
    void count_again();
    QString suggested_file(const QString& suffix) const;

    std::unique_ptr<CollectionReader> store_;
    const CParameters& definition_;
    QString application_;
    CDialogs& dialogs_;
    StoredSettings& settings_;
    std::vector<StoredTable> tables_;
    std::vector<DeliveryRow> allDeliveries_;
    std::optional<CollectionSummary> summary_;
    std::string countedField_, expectedField_; // the fields chosen; empty: the report's choice

    QLabel* storeLabel_;
    QComboBox* tableBox_;
    QTabWidget* tabs_;
    QTableWidget* deliveries_;
    QComboBox* terminalBox_;
    QComboBox* dayBox_;
    QLineEdit* textBox_;
    QTimer* textTimer_;
    QLabel* recordCount_;
    CollectionRecordModel* model_;
    QTableView* records_;
    CollectionChartsView* charts_;
    CountedView* counted_;
    CsvChoices* csvChoices_;
    QLabel* status_;
};

} // namespace formwick
