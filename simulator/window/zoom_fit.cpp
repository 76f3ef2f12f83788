#include "simulator/window/zoom_fit.h"

#include <algorithm>

namespace formwick {

bool zoom_fits(QSize face, int zoom, QSize available) {
    if (!available.isValid() || available.isEmpty()) return true;
    return face.width() * zoom <= available.width() && face.height() * zoom <= available.height();
}

int fitting_zoom(QSize face, int wanted, QSize available) {
    for (int zoom = std::clamp(wanted, kMinZoom, kMaxZoom); zoom > kMinZoom; --zoom)
        if (zoom_fits(face, zoom, available)) return zoom;
    return kMinZoom;
}

} // namespace formwick
