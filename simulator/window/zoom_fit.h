// The zooms of the terminal and which of them fit the screen. The window is
// never larger than the screen's available area: a face cut off at the
// bottom hides the keys the user needs.
//
// Zooms are in percent: 100, 200 and 300 enlarge everything by whole
// numbers; 140 % fits either face, with the caption, on a screen 1,000 to
// 1,080 pixels high beside a panel, and draws the display's pixels at twice
// their size inside the face, so they stay sharp.
#pragma once

#include <QSize>

#include <span>

namespace formwick {

inline constexpr int kMinZoom = 100;
inline constexpr int kMaxZoom = 300;

// The zooms the window offers, smallest first.
std::span<const int> offered_zooms();
bool is_offered_zoom(int percent);

// `size` at `percent`, rounded down.
QSize zoomed(QSize size, int percent);
// How many screen pixels a display pixel takes at `percent`: a whole number,
// never smaller than the face around it.
int display_scale(int percent);

// Whether a face of `face` pixels (at 100 %) fits `available` at `percent`,
// with `extraHeight` pixels above it (the caption). An unknown area (no
// screen) takes any zoom.
bool zoom_fits(QSize face, int percent, QSize available, int extraHeight = 0);

// The largest offered zoom up to `wanted` that fits; 100 % when none does,
// since the terminal cannot be shown smaller.
int fitting_zoom(QSize face, int wanted, QSize available, int extraHeight = 0);

} // namespace formwick
