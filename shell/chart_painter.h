// The report's charts on screen: the shapes report/bar_chart lays out (the
// same the HTML report draws as SVG) drawn with a QPainter, greys and
// hatches as in print, every bar with its value.
#pragma once

#include "report/bar_chart.h"

#include <QWidget>

class QPainter;

namespace formwick {

// Draws `chart` with its top left corner at the painter's origin.
void paint_chart(QPainter& painter, const ChartGeometry& chart);

// A chart laid out afresh at the widget's width, `height` pixels high.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(BarChartData data, int height, QWidget* parent = nullptr);
    const BarChartData& data() const { return data_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarChartData data_;
};

} // namespace formwick
