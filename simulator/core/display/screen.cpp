/*
 * Copies the display's frame into a Screen. In cursor mode 1 it then draws the cursor as a dark
 * line on the bottom pixel row of the cursor's cell. screen_text_art renders a screen as lines of
 * '#' for dark and '.' for light.
 */
#include "simulator/core/display/screen.h"

namespace formwick {

Screen compose_screen(const CStatDisplay& display) {
    Screen screen{display.width(), display.height(), {}, display.background()};
    DisplayState s;
    display.frame_with_state(screen.pixels, s);
    if (s.cursorMode == 1) {
        // With glyphHeight 8, textYOffset 0 and cursorRow 2, the line is y = 23.
        const int y = (s.cursorRow + 1) * s.glyphHeight + s.textYOffset - 1;
        const int left = s.cursorColumn * s.glyphWidth;
        // Pixels off the screen are skipped, so a cursor cell at the edge is clipped rather than
        // written out of range.
        for (int x = left; x < left + s.glyphWidth; ++x)
            if (x >= 0 && y >= 0 && x < screen.width && y < screen.height)
                screen.pixels[static_cast<std::size_t>(y * screen.width + x)] = kPixelDark;
    }
    return screen;
}

std::string screen_text_art(const Screen& screen) {
    std::string art;
    // Each row takes one extra character for its newline.
    art.reserve(static_cast<std::size_t>((screen.width + 1) * screen.height));
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) art += screen.dark(x, y) ? '#' : '.';
        art += '\n';
    }
    return art;
}

} // namespace formwick
