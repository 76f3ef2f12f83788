/*
 * Shows a collection summary as a vertical stack of chart widgets in a scroll area, or as one
 * wrapped text when there is nothing to chart. Every show call clears the stack first. The inner
 * widget's minimum height is set to the charts' total, so the area scrolls instead of squeezing
 * them.
 */
#include "shell/collection_charts_view.h"

#include "report/report_charts.h"
#include "shell/chart_painter.h"

#include <QLabel>
#include <QVBoxLayout>

namespace formwick {

CollectionChartsView::CollectionChartsView(QWidget* parent)
    : QScrollArea(parent), inner_(new QWidget), layout_(new QVBoxLayout(inner_)) {
    setObjectName(QStringLiteral("charts"));
    setWidgetResizable(true);
    setWidget(inner_);
    inner_->setAutoFillBackground(true);
    inner_->setBackgroundRole(QPalette::Base);
}

void CollectionChartsView::clear() {
    // takeAt(0) removes items from the front until none are left. Both the widget and the layout
    // item are deleted; a stretch item has no widget, so only the item itself goes.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void CollectionChartsView::show_text(const QString& text) {
    clear();
    // Resetting the minimum height lets the text fit the visible area after a chart stack has
    // enlarged it.
    inner_->setMinimumHeight(0);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout_->addWidget(label);
    layout_->addStretch();
}

void CollectionChartsView::show_summary(const CollectionSummary& summary) {
    clear();
    if (summary.records == 0) {
        show_text(QStringLiteral("No records to chart."));
        return;
    }
    layout_->addWidget(new ChartView(records_chart(summary), 300));
    for (const NumberSummary& n : summary.numbers) layout_->addWidget(new ChartView(number_chart(n), 240));
    layout_->addStretch();
    // Scrolled rather than squeezed.
    int height = layout_->contentsMargins().top() + layout_->contentsMargins().bottom();
    // Each chart's fixed height plus one spacing is summed. For a records chart and two number
    // charts, with margins of 9 each and spacing 6, that is 18 + 306 + 246 + 246 = 816.
    for (const ChartView* chart : charts()) height += chart->height() + layout_->spacing();
    inner_->setMinimumHeight(height);
}

QList<ChartView*> CollectionChartsView::charts() const { return inner_->findChildren<ChartView*>(); }

} // namespace formwick
