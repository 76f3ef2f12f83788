/*
 * Builds a tab with two lists, a totals label, a place for a chart and a five-column table. The
 * first list chooses the counted record field and the second chooses the expected lookup field.
 * The constructor fills the expected list once from the lookups, and set_columns refills the
 * counted list. A change in either list emits fields_chosen with both field names, unless showing_
 * is set, which marks changes the code makes itself. show_summary selects the fields the summary
 * used, writes the totals, adds a chart and fills one row per key; show_text clears the table and
 * chart and shows only a message.
 */
#include "shell/counted_view.h"
#include "shell/std_text.h"

#include "collect/record_day.h"
#include "report/bar_chart.h"
#include "report/report_charts.h"
#include "shell/chart_painter.h"
#include "shell/record_table_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace formwick {

namespace {

// Turns the report's number text from chart_number into a QString for the totals line and the
// table cells.
QString number(double v) { return from_std(chart_number(v)); }

// Used for the three quantity columns, so the numbers line up on the right.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

CountedView::CountedView(const std::vector<StoredLookup>& lookups, QWidget* parent)
    : QWidget(parent), countedBox_(new QComboBox), expectedBox_(new QComboBox), totals_(new QLabel),
      table_(make_file_table("counted", {QStringLiteral("Key"), QStringLiteral("Description"), QStringLiteral("Expected"),
                                         QStringLiteral("Counted"), QStringLiteral("Difference")})),
      chartPlace_(new QVBoxLayout) {
    countedBox_->setObjectName(QStringLiteral("counted-field"));
    expectedBox_->setObjectName(QStringLiteral("expected-field"));
    // Every lookup column except the key becomes an entry. The item data is the column name, which
    // chosen and findData use. The shown text is "label (table)" with a leading "lookup_" cut off,
    // so table "lookup_stock" shows as "(stock)".
    for (const StoredLookup& l : lookups)
        for (std::size_t i = 0; i < l.columns.size(); ++i)
            if (i != l.keyColumn)
                expectedBox_->addItem(QStringLiteral("%1 (%2)").arg(from_std(l.columns[i].label),
                                                                    from_std(l.table.starts_with("lookup_") ? l.table.substr(7) : l.table)),
                                      from_std(l.columns[i].name));
    countedBox_->setToolTip(QStringLiteral("The field of the records whose values are added up per key"));
    expectedBox_->setToolTip(QStringLiteral("The field of a lookup file that holds the quantity expected per key"));
    totals_->setObjectName(QStringLiteral("counted-totals"));
    totals_->setWordWrap(true);
    totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* fields = new QHBoxLayout;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Counted:"), countedBox_);
    auto* form2 = new QFormLayout;
    form2->addRow(QStringLiteral("E&xpected:"), expectedBox_);
    fields->addLayout(form);
    fields->addLayout(form2);
    fields->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(totals_);
    layout->addLayout(chartPlace_);
    layout->addWidget(table_, 1);
    // Both lists lead to the same slot, so changing either one reports the pair together.
    connect(countedBox_, &QComboBox::currentIndexChanged, this, &CountedView::chosen);
    connect(expectedBox_, &QComboBox::currentIndexChanged, this, &CountedView::chosen);
}

void CountedView::set_columns(const std::vector<TableColumn>& columns) {
    // Clearing and refilling the list fire currentIndexChanged; showing_ stops those from being
    // reported as the user's choice.
    showing_ = true;
    countedBox_->clear();
    for (const TableColumn& c : columns)
        if (c.kind == ColumnKind::number) countedBox_->addItem(from_std(c.label), from_std(c.name));
    showing_ = false;
    // Empties the totals, table and chart, so no earlier count stays beside the new column list.
    show_text(QString());
}

void CountedView::chosen() {
    // Sends the item data (the field names), not the shown labels. An empty list gives an empty
    // QVariant and so an empty string.
    if (!showing_) emit fields_chosen(countedBox_->currentData().toString(), expectedBox_->currentData().toString());
}

void CountedView::show_text(const QString& text) {
    totals_->setText(text);
    table_->setRowCount(0);
    // takeAt(0) returns null once the layout is empty, which ends the loop. Each chart widget is
    // deleted with its layout item, so showing again does not stack charts.
    while (QLayoutItem* item = chartPlace_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void CountedView::show_summary(const CollectionSummary& summary) {
    QString notes;
    // Each note ends in a newline; trimmed removes the last one before it is shown.
    for (const std::string& n : summary.notes) notes += from_std(n) + u'\n';
    // Without a counted part, only the notes are shown and the table and chart are emptied.
    if (!summary.counted) {
        show_text(notes.trimmed());
        return;
    }
    const CountedSummary& c = *summary.counted;
    // Selecting the summary's own fields must not be reported as a new choice. findData returns -1
    // for a name the list lacks, and that clears the selection.
    showing_ = true;
    countedBox_->setCurrentIndex(countedBox_->findData(from_std(c.countedName)));
    expectedBox_->setCurrentIndex(expectedBox_->findData(from_std(c.expectedName)));
    showing_ = false;
    // The two-string arg fills %1 and %2 at once; each later single-argument arg fills the lowest
    // marker still left.
    show_text(QStringLiteral("Expected in all %1, counted in all %2. %3 keys differ; %4 expected and never counted, "
                             "%5 counted and never expected. Expected quantities from %6, stored %7.")
                  .arg(number(c.expectedTotal), number(c.countedTotal))
                  .arg(c.differing)
                  .arg(c.expectedNeverCounted)
                  .arg(c.countedNeverExpected)
                  .arg(from_std(c.lookupFile), from_std(local_time(c.lookupStoredAt))));
    const BarChartData chart = differences_chart(c);
    // No chart is added when it has no categories; its height is computed from the chart data.
    if (!chart.categories.empty())
        chartPlace_->addWidget(new ChartView(chart, static_cast<int>(differences_chart_height(chart))));
    // Sorting stays off while cells are set, so rows keep the order of c.rows and a sort cannot
    // move a row halfway through being filled.
    table_->setSortingEnabled(false);
    table_->setRowCount(static_cast<int>(c.rows.size()));
    for (int i = 0; i < table_->rowCount(); ++i) {
        const CountedRow& r = c.rows[static_cast<std::size_t>(i)];
        table_->setItem(i, 0, table_cell(from_std(r.key)));
        table_->setItem(i, 1, table_cell(from_std(r.description)));
        // A side that is missing shows as a phrase instead of a number; the difference still comes
        // from the row's difference().
        table_->setItem(i, 2, table_cell(r.expected ? number(*r.expected) : QStringLiteral("never expected"), kRight));
        table_->setItem(i, 3, table_cell(r.counted ? number(*r.counted) : QStringLiteral("never counted"), kRight));
        table_->setItem(i, 4, table_cell(number(r.difference()), kRight));
    }
    table_->resizeColumnsToContents();
}

} // namespace formwick
