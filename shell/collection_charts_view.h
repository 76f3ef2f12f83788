// The Collection window's Charts tab: the report's charts of a summary
// (records per day and terminal, stacked; each number field's total per
// day), drawn by the chart painter, one under the other.
#pragma once

#include "report/collection_summary.h"

#include <QScrollArea>

class QVBoxLayout;

namespace formwick {

class ChartView;

class CollectionChartsView : public QScrollArea {
    Q_OBJECT
public:
    explicit CollectionChartsView(QWidget* parent = nullptr);
    void show_summary(const CollectionSummary& summary);
    // Says why there are no charts (yet).
    void show_text(const QString& text);
    QList<ChartView*> charts() const;

private:
    void clear();
    QWidget* inner_;
    QVBoxLayout* layout_;
};

} // namespace formwick
