/*
 * Builds the Collection window from one store. The constructor reads the data tables, deliveries
 * and lookups once, lays out the table chooser, the four tabs, the export buttons and a status
 * line, and then shows the first table. Choosing a table resets the cached summary and the chosen
 * count fields, hands the table to the record model, refills the deliveries and terminal lists,
 * and empties the day and find filters. The filter widgets all lead to apply_filter, which builds
 * a RowFilter and asks the model to reread only when that filter differs from the one in force.
 * The summary behind the Charts and Counted tabs is made by summary() only when first needed and
 * cached in summary_, and the day list is read only when its popup first opens.
 */
#include "shell/collection_window.h"
#include "shell/std_text.h"

#include "collect/collection_store.h"
#include "collect/record_day.h"
#include "shell/collection_charts_view.h"
#include "shell/collection_record_model.h"
#include "shell/counted_view.h"
#include "shell/csv_choices.h"
#include "shell/escape_closes.h"
#include "shell/record_table_view.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <set>

namespace formwick {

namespace {

// A list filled the first time it opens (the days of a million records
// take a pass over them).
class FilledOnOpen : public QComboBox {
public:
    // fill_ runs before every popup, so the callback must itself return quickly once the list has
    // been filled.
    explicit FilledOnOpen(std::function<void()> fill) : fill_(std::move(fill)) {}
    void showPopup() override {
        fill_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> fill_;
};

// These follow the order in which the constructor adds the tabs; tab_shown and setCurrentIndex
// compare against them, so moving a tab means changing both.
enum Tab { kDeliveriesTab, kRecordsTab, kChartsTab, kCountedTab };

constexpr int kTextDelayMs = 300; // the find text is applied once typing pauses

} // namespace

// counted_ starts null and is made in the body, because CountedView needs the lookups that are
// read there.
CollectionWindow::CollectionWindow(std::unique_ptr<CollectionReader> store, const CParameters& definition,
                                   const QString& application, CDialogs& dialogs, StoredSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(std::move(store)), definition_(definition), application_(application),
      dialogs_(dialogs), settings_(settings), storeLabel_(new QLabel), tableBox_(new QComboBox), tabs_(new QTabWidget),
      deliveries_(make_file_table("deliveries", {QStringLiteral("Terminal"), QStringLiteral("File"), QStringLiteral("Received"),
                                                 QStringLiteral("Records"), QStringLiteral("Delivery")})),
      terminalBox_(new QComboBox), dayBox_(new FilledOnOpen([this] { fill_days(); })), textBox_(new QLineEdit),
      textTimer_(new QTimer(this)), recordCount_(new QLabel), model_(new CollectionRecordModel(this)),
      records_(make_record_view(nullptr)), charts_(new CollectionChartsView), counted_(nullptr),
      csvChoices_(new CsvChoices(settings)), status_(new QLabel) {
    setObjectName(QStringLiteral("collection-window"));
    setWindowTitle(QStringLiteral("Collection"));
    resize(900, 640);

    std::string error;
    std::vector<StoredLookup> lookups;
    // The || short-circuits at the first failure, so a failed data_tables leaves the deliveries
    // and lookups unread; error keeps the store's message for the status line.
    if (!store_->data_tables(tables_) || !store_->deliveries(allDeliveries_) || !store_->lookups(lookups))
        error = store_->error();

    storeLabel_->setText(from_std(store_->description()));
    storeLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tableBox_->setObjectName(QStringLiteral("data-file"));
    // Items are added before currentIndexChanged is connected, so filling the box does not call
    // show_table; the first table is shown explicitly at the end.
    for (const StoredTable& t : tables_) tableBox_->addItem(from_std(t.name));
    auto* top = new QHBoxLayout;
    auto* dataLabel = new QLabel(QStringLiteral("&Data file:"));
    dataLabel->setBuddy(tableBox_);
    top->addWidget(dataLabel);
    top->addWidget(tableBox_);
    top->addSpacing(12);
    top->addWidget(storeLabel_, 1);

    // Records: the filters above the table.
    records_->setModel(model_);
    terminalBox_->setObjectName(QStringLiteral("terminal-filter"));
    dayBox_->setObjectName(QStringLiteral("day-filter"));
    textBox_->setObjectName(QStringLiteral("text-filter"));
    textBox_->setPlaceholderText(QStringLiteral("Text in any field"));
    textBox_->setClearButtonEnabled(true);
    dayBox_->addItem(QStringLiteral("All days"));
    dayBox_->setMinimumContentsLength(10);
    dayBox_->setToolTip(QStringLiteral("The record's date, or the day it was received where records carry no date"));
    auto* filters = new QHBoxLayout;
    const auto labelled = [filters](const QString& text, QWidget* w) {
        auto* l = new QLabel(text);
        l->setBuddy(w);
        filters->addWidget(l);
        filters->addWidget(w);
    };
    labelled(QStringLiteral("&Terminal:"), terminalBox_);
    labelled(QStringLiteral("Da&y:"), dayBox_);
    labelled(QStringLiteral("F&ind:"), textBox_);
    filters->addWidget(recordCount_, 1, Qt::AlignRight);
    recordCount_->setObjectName(QStringLiteral("record-count"));
    auto* recordsPage = new QWidget;
    auto* recordsLayout = new QVBoxLayout(recordsPage);
    recordsLayout->addLayout(filters);
    recordsLayout->addWidget(records_, 1);

    // This is built here rather than in the initializer list because it needs the lookups read
    // above.
    counted_ = new CountedView(lookups);
    tabs_->addTab(deliveries_, QStringLiteral("Deliveries"));
    tabs_->addTab(recordsPage, QStringLiteral("Records"));
    tabs_->addTab(charts_, QStringLiteral("Charts"));
    tabs_->addTab(counted_, QStringLiteral("Counted against expected"));

    auto* exportCsv = named_button("export-csv", QStringLiteral("Export as CSV..."));
    auto* exportBook = named_button("export-workbook", QStringLiteral("Export as Excel Workbook..."));
    auto* saveReport = named_button("save-report", QStringLiteral("Save Report..."));
    exportCsv->setToolTip(QStringLiteral("The records shown, in the order shown"));
    exportBook->setToolTip(QStringLiteral("The records shown, and counted against expected where there is a count"));
    saveReport->setToolTip(QStringLiteral("The deliveries, totals and counted against expected as one page for a browser"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(csvChoices_);
    buttons->addWidget(exportCsv);
    buttons->addStretch();
    buttons->addWidget(exportBook);
    buttons->addWidget(saveReport);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    // textChanged restarts this single-shot timer, so typing "abc" quickly runs apply_filter once,
    // 300 ms after the c.
    textTimer_->setSingleShot(true);
    textTimer_->setInterval(kTextDelayMs);
    connect(textTimer_, &QTimer::timeout, this, &CollectionWindow::apply_filter);
    connect(textBox_, &QLineEdit::textChanged, textTimer_, qOverload<>(&QTimer::start));
    connect(textBox_, &QLineEdit::returnPressed, this, &CollectionWindow::apply_filter);
    // activated is emitted only for a user's choice, not when show_table or fill_terminals clear
    // and refill the boxes, so refilling never triggers a reread.
    connect(terminalBox_, &QComboBox::activated, this, &CollectionWindow::apply_filter);
    connect(dayBox_, &QComboBox::activated, this, &CollectionWindow::apply_filter);
    connect(tableBox_, &QComboBox::currentIndexChanged, this, &CollectionWindow::show_table);
    connect(tabs_, &QTabWidget::currentChanged, this, &CollectionWindow::tab_shown);
    // A new counted or expected choice makes the cached summary stale, so count_again rebuilds it
    // with the chosen fields.
    connect(counted_, &CountedView::fields_chosen, this, [this](const QString& counted, const QString& expected) {
        countedField_ = counted.toStdString();
        expectedField_ = expected.toStdString();
        count_again();
    });
    connect(exportCsv, &QPushButton::clicked, this, &CollectionWindow::cmd_export_csv);
    connect(exportBook, &QPushButton::clicked, this, &CollectionWindow::cmd_export_workbook);
    connect(saveReport, &QPushButton::clicked, this, &CollectionWindow::cmd_save_report);

    // A read error takes precedence over the empty-store message.
    if (!error.empty()) status_->setText(QStringLiteral("The store cannot be read: %1").arg(from_std(error)));
    else if (tables_.empty()) status_->setText(QStringLiteral("The store holds no collected records yet."));
    // -1 makes show_table clear the model and the deliveries instead of indexing an empty tables_.
    show_table(tables_.empty() ? -1 : 0);
    // This emits currentChanged, but tab_shown ignores the Records tab, so no summary pass is made
    // at opening.
    tabs_->setCurrentIndex(kRecordsTab);
}

// store_ is destroyed when this body ends, while model_, a QObject child, is deleted later by the
// QWidget base; clearing first keeps the model from holding a store that is gone.
CollectionWindow::~CollectionWindow() {
    model_->clear(); // before the store goes
}

void CollectionWindow::keyPressEvent(QKeyEvent* event) {
    if (!close_on_escape(*this, *event)) QWidget::keyPressEvent(event);
}

// Everything tied to the previous table is dropped first: the summary, the chosen count fields and
// the charts text.
void CollectionWindow::show_table(int index) {
    summary_.reset();
    countedField_.clear();
    expectedField_.clear();
    charts_->show_text(QString());
    // An index outside tables_ (-1 once the box is empty) gives the counted view no columns.
    counted_->set_columns(index < 0 || index >= static_cast<int>(tables_.size()) ? std::vector<TableColumn>()
                                                                               : tables_[static_cast<std::size_t>(index)].columns);
    if (index < 0 || index >= static_cast<int>(tables_.size())) {
        model_->clear();
        fill_deliveries();
        return;
    }
    std::string error;
    if (!model_->show_table(*store_, tables_[static_cast<std::size_t>(index)], error))
        status_->setText(QStringLiteral("The records cannot be read: %1").arg(from_std(error)));
    fill_deliveries();
    fill_terminals();
    // Going back to the single "All days" entry makes fill_days read the new table's days on the
    // next popup.
    dayBox_->clear();
    dayBox_->addItem(QStringLiteral("All days"));
    // Signals are blocked while clearing so that textChanged does not start the timer and filter
    // the new table a moment later.
    textBox_->blockSignals(true);
    textBox_->clear();
    textBox_->blockSignals(false);
    show_record_count();
    // The columns as wide as the first rows' texts, the last filling the rest.
    for (int c = 0; c + 1 < model_->columnCount(); ++c) records_->resizeColumnToContents(c);
    // If the Charts or Counted tab is open, this makes the new table's summary at once rather than
    // on the next tab change.
    tab_shown(tabs_->currentIndex());
}

void CollectionWindow::fill_deliveries() {
    const std::string table = model_->table().name;
    // Sorting is off during the fill because a sorting QTableWidget can move a row as soon as a
    // cell is set, and the following setItem calls would then land on the wrong row.
    deliveries_->setSortingEnabled(false);
    deliveries_->setRowCount(0);
    const QLocale locale;
    for (const DeliveryRow& d : allDeliveries_) {
        // allDeliveries_ holds every table's deliveries; only those whose table matches the
        // model's table name are listed.
        if (d.table != table) continue;
        const int row = deliveries_->rowCount();
        deliveries_->insertRow(row);
        deliveries_->setItem(row, 0, table_cell(d.terminal.empty() ? QStringLiteral("(not named)") : from_std(d.terminal)));
        deliveries_->setItem(row, 1, table_cell(from_std(d.file)));
        deliveries_->setItem(row, 2, table_cell(from_std(local_time(d.receivedAt)), d.batch, Qt::AlignLeft | Qt::AlignVCenter));
        deliveries_->setItem(row, 3, table_cell(locale.toString(d.records), d.records, Qt::AlignRight | Qt::AlignVCenter));
        deliveries_->setItem(row, 4, table_cell(from_std(batch_kind_words(d.kind))));
    }
    // In the order received until a click on a header sorts otherwise.
    if (deliveries_->horizontalHeader()->sortIndicatorSection() == 0 && !deliveries_->isSortingEnabled())
        deliveries_->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    deliveries_->setSortingEnabled(true);
    deliveries_->resizeColumnsToContents();
}

void CollectionWindow::fill_terminals() {
    // The std::set drops duplicate terminals and keeps them in ascending order, with an empty name
    // first.
    std::set<std::string> terminals;
    for (const DeliveryRow& d : allDeliveries_)
        if (d.table == model_->table().name) terminals.insert(d.terminal);
    terminalBox_->clear();
    terminalBox_->addItem(QStringLiteral("All terminals"));
    for (const std::string& t : terminals)
        terminalBox_->addItem(t.empty() ? QStringLiteral("(not named)") : from_std(t), from_std(t));
}

void CollectionWindow::fill_days() {
    // A second popup reads nothing, because after a fill the box holds more than "All days". If
    // the store returns no days, the next popup reads again.
    if (dayBox_->count() > 1 || model_->table().name.empty()) return;
    std::vector<std::string> days;
    // The read is a pass over all the records, so the wait cursor is shown until it ends.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool ok = store_->row_days(model_->table().name, model_->table().columns, days);
    QGuiApplication::restoreOverrideCursor();
    if (!ok) status_->setText(QStringLiteral("The days cannot be read: %1").arg(from_std(store_->error())));
    for (const std::string& d : days) dayBox_->addItem(from_std(d), from_std(d));
}

void CollectionWindow::apply_filter() {
    // Stopped because Return or a box choice can come while a typing delay is pending; otherwise
    // the timer would run the filter again.
    textTimer_->stop();
    RowFilter filter;
    // Index 0 of each box is its "All" entry, which leaves that part of the filter empty.
    if (terminalBox_->currentIndex() > 0) filter.terminal = terminalBox_->currentData().toString().toStdString();
    if (dayBox_->currentIndex() > 0) filter.day = dayBox_->currentData().toString().toStdString();
    // Trimmed, so "abc " and "abc" are the same filter.
    filter.text = textBox_->text().trimmed().toStdString();
    const RowFilter& now = model_->filter();
    // Nothing is reread when the filter equals the one in force, for example after a letter is
    // typed and deleted within the delay.
    if (filter.terminal == now.terminal && filter.day == now.day && filter.text == now.text) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::string error;
    if (!model_->set_filter(filter, error)) status_->setText(QStringLiteral("The records cannot be read: %1").arg(from_std(error)));
    QGuiApplication::restoreOverrideCursor();
    show_record_count();
}

void CollectionWindow::show_record_count() {
    const RowFilter& f = model_->filter();
    // Any nonempty part counts as a filter, and the count then reads "N shown".
    const bool filtered = !f.terminal.empty() || !f.day.empty() || !f.text.empty();
    recordCount_->setText(filtered ? QStringLiteral("%1 shown").arg(counted_records(model_->rowCount()))
                                   : counted_records(model_->rowCount()));
}

void CollectionWindow::tab_shown(int index) {
    // Only the Charts and Counted tabs need the summary; the other tabs never start the pass over
    // the records.
    if (index != kChartsTab && index != kCountedTab) return;
    // An existing summary_ skips the pass, and with no table there is nothing to sum.
    if (summary_ || model_->table().name.empty()) return;
    if (const CollectionSummary* s = summary()) {
        charts_->show_summary(*s);
        counted_->show_summary(*s);
    }
}

void CollectionWindow::count_again() {
    // Dropping the cache makes summary() recompute with countedField_ and expectedField_.
    summary_.reset();
    if (const CollectionSummary* s = summary()) {
        charts_->show_summary(*s);
        counted_->show_summary(*s);
    }
}

// The result stays cached until show_table or count_again resets it; a failure leaves summary_
// empty, so the next call tries again.
const CollectionSummary* CollectionWindow::summary() {
    if (summary_) return &*summary_;
    if (model_->table().name.empty()) return nullptr;
    SummaryOptions options;
    options.definition = &definition_;
    options.table = model_->table().name;
    options.counted = countedField_;
    options.expected = expectedField_;
    CollectionSummary s;
    std::string error;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool ok = summarize_collection(*store_, options, s, error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        status_->setText(QStringLiteral("The records cannot be summed up: %1").arg(from_std(error)));
        // Both views show the failure so that neither keeps showing results from before.
        charts_->show_text(status_->text());
        counted_->show_text(status_->text());
        return nullptr;
    }
    summary_ = std::move(s);
    return &*summary_;
}

} // namespace formwick
