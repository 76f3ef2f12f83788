/*
 * Sizes and paints the caption strip: a dark rounded box with a bold centred title, elided in the
 * middle, and an optional wrapped status line in a pale yellow. height() measures with the same
 * font(), text_box() and spacing that paint() draws with, so the two must change together.
 */
#include "simulator/window/terminal_caption.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace formwick {

namespace {

// Padding inside the strip and the gap to the face, at 100 %.
constexpr int kPadding = 4;
constexpr int kGap = 3;

// Never below 1: kGap 3 at 25 % gives 0, so it becomes 1.
int scaled(int pixels, int zoom) { return std::max(1, pixels * zoom / 100); }

QRect text_box(const QRect& strip, int zoom) {
    const int pad = scaled(kPadding, zoom);
    // The text is inset by the padding plus 4 more at each side: at 100 %, 8 pixels left and right
    // and 4 pixels top and bottom.
    return strip.adjusted(pad + scaled(4, zoom), pad, -pad - scaled(4, zoom), -pad);
}

} // namespace

QFont TerminalCaption::font(int zoom) {
    QFont f = QApplication::font();
    // Bold and a little larger than the desktop's text at 100 %; it grows
    // more slowly than the face, which stays the largest thing on screen.
    f.setBold(true);
    // A font set in pixels has no point size, so 9 points is used instead.
    const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
    // At 200 % the text is 1.4 times its base size, and at 350 % it is twice that size.
    f.setPointSizeF(base * (1.0 + (zoom - 100) / 250.0));
    return f;
}

int TerminalCaption::height(int width, int zoom) const {
    if (!shown()) return 0;
    const QFontMetrics metrics(font(zoom));
    int text = metrics.height();
    if (!status.isEmpty()) {
        QFont small = font(zoom);
        small.setBold(false);
        // The height of 10000 only stands for "unlimited", so the status can wrap to its full
        // height.
        const QRect lines = text_box(QRect(0, 0, width, 10000), zoom);
        text += scaled(2, zoom) + QFontMetrics(small)
                                       .boundingRect(QRect(0, 0, lines.width(), 10000), Qt::TextWordWrap, status)
                                       .height();
    }
    // At 100 % with no status: the font's height plus 8 of padding plus 3 of gap.
    return text + 2 * scaled(kPadding, zoom) + scaled(kGap, zoom);
}

void TerminalCaption::paint(QPainter& painter, const QRect& box, int zoom) const {
    if (!shown()) return;
    // The gap is cut from the bottom, so the strip ends that far above the face.
    const QRect strip = box.adjusted(0, 0, 0, -scaled(kGap, zoom));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    const int radius = scaled(6, zoom);
    outline.addRoundedRect(QRectF(strip), radius, radius);
    painter.fillPath(outline, QColor(0x2b, 0x31, 0x3a));
    const QRect text = text_box(strip, zoom);
    const QFont bold = font(zoom);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(bold);
    const QRect titleBox(text.left(), text.top(), text.width(), metrics.height());
    painter.drawText(titleBox, Qt::AlignCenter, metrics.elidedText(title, Qt::ElideMiddle, text.width()));
    if (!status.isEmpty()) {
        QFont small = bold;
        small.setBold(false);
        painter.setFont(small);
        painter.setPen(QColor(0xff, 0xe0, 0x8a));
        // The status starts 2 scaled pixels below the title and may run down to the bottom of the
        // text box.
        painter.drawText(QRect(text.left(), titleBox.bottom() + 1 + scaled(2, zoom), text.width(),
                               text.bottom() - titleBox.bottom()),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, status);
    }
    painter.restore();
}

} // namespace formwick
