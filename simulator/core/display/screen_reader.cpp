/*
 * Reads text back off a monochrome screen by cutting it into font-sized cells and looking each
 * cell's dark and light pattern up in the glyph tables built for that font. read_rows walks whole
 * rows of cells from a given vertical offset. It tries the full cell pattern first, then the
 * pattern without its bottom pixel row, and writes '?' for a cell that matches neither.
 * read_screen_text reads at one offset, and read_screen_text_every_offset reads at each offset
 * from 0 to the font height minus one with a single table lookup. An invalid or wide font yields
 * no lines.
 */
#include "simulator/core/display/screen_reader.h"

#include "model/utf8.h"
#include "runtime/text/char_map.h"
#include "simulator/core/display/glyph_tables.h"

namespace formwick {

namespace {

// The pattern of a screen cell, as the glyph tables hold them.
std::string cell_pattern(const Screen& screen, int left, int top, int w, int rows) {
    // The key is row-major, one character per pixel: a 6 by 8 cell gives a 64-character string of
    // '1' for dark and '0' for light.
    std::string key;
    key.reserve(static_cast<std::size_t>(rows * w));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x) key += screen.dark(left + x, top + y) ? '1' : '0';
    return key;
}

std::vector<std::string> read_rows(const Screen& screen, const FontView& font, const GlyphTables& tables,
                                   int text_y_offset) {
    std::vector<std::string> lines;
    const int w = font.width(), h = font.height();
    const int columns = screen.width / w;
    // Only full cells are read: on a 64-pixel screen with 8-pixel glyphs and offset 3 the tops are
    // 3, 11, ..., 51 (seven rows), and the last 5 pixel rows are ignored.
    for (int top = text_y_offset; top + h <= screen.height; top += h) {
        std::string line;
        for (int c = 0; c < columns; ++c) {
            int glyph = -1;
            if (auto it = tables.whole.find(cell_pattern(screen, c * w, top, w, h)); it != tables.whole.end()) {
                glyph = it->second;
            } else if (auto near = tables.without_bottom.find(cell_pattern(screen, c * w, top, w, h - 1));
                       near != tables.without_bottom.end()) {
                glyph = near->second;
            }
            append_utf8(line, static_cast<char32_t>(glyph < 0 ? '?' : glyph_code_point(glyph)));
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<std::string> read_screen_text(const Screen& screen, const FontView& font, int text_y_offset) {
    if (!font.valid() || font.wide()) return {};
    return read_rows(screen, font, *glyph_tables(font), text_y_offset);
}

std::vector<std::vector<std::string>> read_screen_text_every_offset(const Screen& screen, const FontView& font) {
    std::vector<std::vector<std::string>> readings;
    if (!font.valid() || font.wide()) return readings;
    const std::shared_ptr<const GlyphTables> tables = glyph_tables(font);
    for (int offset = 0; offset < font.height(); ++offset) readings.push_back(read_rows(screen, font, *tables, offset));
    return readings;
}

} // namespace formwick
