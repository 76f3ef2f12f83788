/*
 * Keeps the fixed list of offered zooms and the integer arithmetic that scales a face and tests it
 * against the screen. fitting_zoom walks the list from the largest down and takes the first zoom
 * that fits.
 */
#include "simulator/window/zoom_fit.h"

#include <algorithm>
#include <array>

namespace formwick {

namespace {
constexpr std::array<int, 4> kZooms{100, 140, 200, 300};
} // namespace

std::span<const int> offered_zooms() { return kZooms; }

bool is_offered_zoom(int percent) { return std::find(kZooms.begin(), kZooms.end(), percent) != kZooms.end(); }

// Integer division truncates: a 401x600 face at 140 % becomes 561x840.
QSize zoomed(QSize size, int percent) { return QSize(size.width() * percent / 100, size.height() * percent / 100); }

// Rounds up to a whole scale: 100 gives 1, 140 and 200 give 2, 300 gives 3.
int display_scale(int percent) { return std::max(1, (percent + 99) / 100); }

bool zoom_fits(QSize face, int percent, QSize available, int extraHeight) {
    if (!available.isValid() || available.isEmpty()) return true;
    const QSize size = zoomed(face, percent);
    return size.width() <= available.width() && size.height() + extraHeight <= available.height();
}

int fitting_zoom(QSize face, int wanted, QSize available, int extraHeight) {
    for (auto zoom = kZooms.rbegin(); zoom != kZooms.rend(); ++zoom)
        if (*zoom <= wanted && zoom_fits(face, *zoom, available, extraHeight)) return *zoom;
    return kMinZoom;
}

} // namespace formwick
