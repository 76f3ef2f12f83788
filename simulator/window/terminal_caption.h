// The caption above the terminal's face. The window has no frame, so the
// caption is where the user reads which file the terminal runs, whether it
// has unsaved changes and what the window is doing (recording), with an
// optional status line under it. Its letters grow with the zoom, so they are
// as easy to read next to a large face as next to a small one. It is part of
// the window: a press on it drags the terminal like a press on the face.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace formwick {

struct TerminalCaption {
    QString title;  // empty: no caption at all
    QString status; // a line under the title; empty: none

    bool shown() const { return !title.isEmpty(); }
    // The caption's font at `zoom` percent.
    static QFont font(int zoom);
    // Its height above a face `width` pixels wide at `zoom`, with the gap
    // to the face; 0 when it is not shown.
    int height(int width, int zoom) const;
    // Draws it into `box` (its full height, gap included).
    void paint(QPainter& painter, const QRect& box, int zoom) const;
};

} // namespace formwick
