/*
 * Reads glyph pixels straight out of a font image without copying it. A narrow font is a height
 * byte, a width byte and glyphs indexed by code 0..255. A wide font has 2 leading bytes, then a
 * presence bitmap of 65536 code points, then the same header. A rank table turns a present code
 * point into its glyph index. stroke and row_strokes find pixels through locate_row.
 */
#include "simulator/core/display/font_view.h"

#include "model/wide_font.h"
#include "simulator/core/fonts/builtin_fonts.h"

#include <algorithm>
#include <bit>

namespace formwick {

namespace {

// One bit for each of the 65536 code points.
constexpr std::size_t kPresenceBytes = 8192;

} // namespace

FontView FontView::builtin(int font) {
    return custom(builtin_font(font), builtin_font_size(font));
}

FontView FontView::custom(const std::uint8_t* image, std::size_t size) {
    FontView view;
    if (!image || size < 2) return view;
    std::size_t header = 0;
    if (is_wide_font(image, size)) {
        // The image needs room for the presence bitmap plus the height and width bytes.
        if (size < 2 + kPresenceBytes + 2) return view;
        view.presence_ = image + 2;
        header = 2 + kPresenceBytes;
        auto rank = std::make_shared<std::vector<std::uint32_t>>(kPresenceBytes);
        std::uint32_t count = 0;
        for (std::size_t i = 0; i < kPresenceBytes; ++i) {
            (*rank)[i] = count;
            count += static_cast<std::uint32_t>(std::popcount(view.presence_[i]));
        }
        view.rank_ = std::move(rank);
    }
    const int height = image[header], width = image[header + 1];
    // A zero dimension returns a fresh empty view, which drops the presence bitmap and rank table
    // already set.
    if (height == 0 || width == 0) return FontView{};
    view.height_ = height;
    view.width_ = width;
    view.glyphs_ = image + header + 2;
    // glyphs_size_ bounds every glyph read below.
    view.glyphs_size_ = size - header - 2;
    return view;
}

int FontView::glyph_index(int code) const {
    // In a narrow font, codes outside 0..255 draw '?'.
    if (!wide()) return code >= 0 && code <= 255 ? code : '?';
    // In a wide font, absent or out-of-range code points give glyph 0.
    if (code < 0 || code > 0xFFFF) return 0;
    const std::size_t byte = static_cast<std::size_t>(code) / 8;
    // Bit 7 holds the lowest code of its byte, so code 10 is byte 1, bit 5.
    const unsigned bit = 7u - static_cast<unsigned>(code) % 8u;
    const unsigned bits = presence_[byte];
    if (!((bits >> bit) & 1u)) return 0;
    // Present code points in this byte above `bit` come before `code`.
    const unsigned before = bits >> (bit + 1);
    // For code 10 with byte 1 = 0b01100100, bit 5 is set and before = 0b01 has one bit, so the
    // index is rank[1] + 1.
    return static_cast<int>((*rank_)[byte] + static_cast<std::uint32_t>(std::popcount(before)));
}

// Glyphs are stored column by column in bands of 8 rows; the first band
// holds the rows that do not fill a whole band, in its high bits.
void FontView::locate_row(int y, int& band, int& bit) const {
    // With height 12, first_rows is 4. Rows 0..3 are band 0, bits 4..7; row 4 is band 1, bit 0;
    // row 11 is band 1, bit 7.
    const int first_rows = height_ % 8 == 0 ? 8 : height_ % 8;
    if (y < first_rows) {
        band = 0;
        bit = 8 - first_rows + y;
    } else {
        band = 1 + (y - first_rows) / 8;
        bit = (y - first_rows) % 8;
    }
}

bool FontView::stroke(int index, int x, int y) const {
    if (!valid() || index < 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    int band, bit;
    locate_row(y, band, bit);
    // Each band is width_ bytes, one per column, placed after the bytes of all earlier glyphs.
    const std::size_t offset = static_cast<std::size_t>(index) * bytes_per_glyph() +
                               static_cast<std::size_t>(band * width_ + x);
    // A pixel past the end of a cut-short image reads as blank.
    if (offset >= glyphs_size_) return false;
    return (glyphs_[offset] >> bit) & 1;
}

std::uint64_t FontView::row_strokes(int index, int y) const {
    // Rows wider than kMaxRowWidth give 0 rather than a partial row.
    if (!valid() || index < 0 || y < 0 || y >= height_ || width_ > kMaxRowWidth) return 0;
    int band, bit;
    locate_row(y, band, bit);
    const std::size_t start = static_cast<std::size_t>(index) * bytes_per_glyph() + static_cast<std::size_t>(band * width_);
    if (start >= glyphs_size_) return 0;
    // A glyph cut short by the end of the image has no strokes past it.
    const std::size_t count = std::min(static_cast<std::size_t>(width_), glyphs_size_ - start);
    const std::uint8_t* column = glyphs_ + start;
    std::uint64_t row = 0;
    // Bit x of the result is column x.
    for (std::size_t x = 0; x < count; ++x) row |= static_cast<std::uint64_t>((column[x] >> bit) & 1u) << x;
    return row;
}

} // namespace formwick
