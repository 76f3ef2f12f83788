// Which zooms of the terminal fit the screen. The window is never larger
// than the screen's available area: a face cut off at the bottom hides the
// keys the user needs.
#pragma once

#include <QSize>

namespace formwick {

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 3;

// Whether a face of `face` pixels (at 100 %) fits `available` at `zoom`.
// An unknown area (no screen) takes any zoom.
bool zoom_fits(QSize face, int zoom, QSize available);

// The largest zoom up to `wanted` that fits; 100 % when none does, since
// the terminal cannot be shown smaller.
int fitting_zoom(QSize face, int wanted, QSize available);

} // namespace formwick
