/*
 * Draws a laid-out bar chart with QPainter: a white background first, then grid and axis lines,
 * then bars and legend squares filled with a grey hatch, then texts with a white halo. ChartView
 * keeps the chart data and lays it out again at its current size on every paint, so a resize
 * redraws the chart to fit.
 */
#include "shell/chart_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace formwick {

namespace {

// The hatch of a shade as a brush over the grey, in 6-pixel tiles like
// the SVG's patterns.
QPixmap hatch_tile(const ChartShade& shade) {
    // The brush repeats this 6 by 6 pixel tile, so each hatch line must meet its copy in the
    // neighbouring tile.
    QPixmap tile(6, 6);
    tile.fill(QColor(shade.grey, shade.grey, shade.grey));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 0.8));
    switch (shade.hatch) {
    case ShadeHatch::diagonal:
        p.drawLine(QPointF(0, 6), QPointF(6, 0));
        // These corner stubs carry the main diagonal on into the adjacent tiles, so the repeated
        // pattern reads as unbroken lines.
        p.drawLine(QPointF(-1, 1), QPointF(1, -1));
        p.drawLine(QPointF(5, 7), QPointF(7, 5));
        break;
    case ShadeHatch::backDiagonal:
        p.drawLine(QPointF(0, 0), QPointF(6, 6));
        p.drawLine(QPointF(-1, 5), QPointF(1, 7));
        p.drawLine(QPointF(5, -1), QPointF(7, 1));
        break;
    case ShadeHatch::cross:
        p.drawLine(QPointF(0, 6), QPointF(6, 0));
        p.drawLine(QPointF(0, 0), QPointF(6, 6));
        break;
    case ShadeHatch::horizontal: p.drawLine(QPointF(0, 3), QPointF(6, 3)); break;
    case ShadeHatch::vertical: p.drawLine(QPointF(3, 0), QPointF(3, 6)); break;
    case ShadeHatch::none: break;
    }
    return tile;
}

void shaded_rect(QPainter& p, const QRectF& r, int shade) {
    p.setBrush(QBrush(hatch_tile(chart_shade(shade))));
    // Setting the brush origin to the painter's origin aligns the hatch of every bar and legend
    // square to one grid, so neighbouring shapes show continuous stripes.
    p.setBrushOrigin(0, 0);
    p.setPen(QPen(Qt::black, 0.6));
    p.drawRect(r);
}

void draw_text(QPainter& p, const ChartText& t) {
    QFont font = p.font();
    // The size is rounded to whole pixels and kept at 1 or more, so a tiny size still gives a
    // usable pixel size.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.size))));
    font.setBold(t.bold);
    p.save();
    p.translate(t.x, t.y);
    // The rotation comes after the move to the anchor point, so a rotated text turns about its own
    // anchor and reads from bottom to top.
    if (t.rotated) p.rotate(-90);
    const QString text = QString::fromStdString(t.text);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    // The anchor picks the offset from the measured width. For a width of 40, start gives 0,
    // middle gives -20 and end gives -40, along the rotated baseline when the text is rotated.
    const double x = t.anchor == TextAnchor::start ? 0 : t.anchor == TextAnchor::middle ? -width / 2 : -width;
    // A white outline under the letters keeps a value readable over a hatch.
    QPainterPath path;
    path.addText(QPointF(x, 0), font, text);
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(path, QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, Qt::black);
    p.restore();
}

} // namespace

void paint_chart(QPainter& p, const ChartGeometry& chart) {
    p.save();
    p.fillRect(QRectF(0, 0, chart.width, chart.height), Qt::white);
    for (const ChartLine& l : chart.lines) {
        p.setPen(l.grid ? QPen(QColor(0xbb, 0xbb, 0xbb), 0.5) : QPen(Qt::black, 1));
        p.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }
    // Bars with zero or negative width or height are skipped, so an empty value leaves no outline.
    for (const ChartBar& b : chart.bars)
        if (b.width > 0 && b.height > 0) shaded_rect(p, QRectF(b.x, b.y, b.width, b.height), b.shade);
    for (const ChartLegendEntry& l : chart.legend) shaded_rect(p, QRectF(l.x, l.y, l.size, l.size), l.shade);
    for (const ChartText& t : chart.texts) draw_text(p, t);
    p.restore();
}

ChartView::ChartView(BarChartData data, int height, QWidget* parent) : QWidget(parent), data_(std::move(data)) {
    setFixedHeight(height);
    setMinimumWidth(360);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString::fromStdString(data_.title));
}

QSize ChartView::sizeHint() const { return {680, height()}; }

void ChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The layout is worked out again on every paint from the stored data, at the widget's current
    // width and fixed height.
    paint_chart(p, lay_out_bar_chart(data_, width(), height()));
}

} // namespace formwick
