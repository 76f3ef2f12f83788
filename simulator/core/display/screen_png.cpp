// The composed screen as a PNG file; kept apart from the rest of the screen
// so that builds without libpng (the web terminal) leave it out.
#include "simulator/core/display/png_file.h"
#include "simulator/core/display/screen.h"

namespace formwick {

bool write_screen_png(const Screen& screen, const std::string& path, std::string& error, int scale) {
    if (scale < 1) scale = 1;
    const int w = screen.width * scale, h = screen.height * scale;
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            gray[static_cast<std::size_t>(y * w + x)] = screen.dark(x / scale, y / scale) ? 0 : 255;
    return write_gray_png(path, w, h, gray, error);
}

} // namespace formwick
