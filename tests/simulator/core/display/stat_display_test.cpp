/*
 * Checks how CStatDisplay handles text and graphics when driven through the terminal calls. The
 * tests cover font sizes, control bytes and the escape byte, scrolling, clipping, reverse cells,
 * pixel modes, lines, images, the 2048-byte screen file kept in MemoryFiles, custom fonts and
 * UTF-8 printing. Results are read from the display state, from is_dark or get_pixel, and from the
 * fixture's art and text helpers.
 */
#include "display_fixture.h"

#include "runtime/run/terminal_calls.h"
#include "simulator/core/display/font_view.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace formwick::test {
namespace {

TEST_F(DisplayTest, BuiltInFontsGiveTheirCellsAndTextArea) {
    struct Case {
        int font, width, height, columns, rows;
    };
    // Columns and rows are 128 pixels divided by the cell size and rounded down; for example font
    // 2 gives 128 / 6 = 21 columns, with 2 pixels left over, and 128 / 12 = 10 rows.
    const Case cases[] = {{0, 6, 6, 21, 21}, {1, 8, 8, 16, 16}, {2, 6, 12, 21, 10}, {3, 8, 16, 16, 8}, {4, 12, 24, 10, 5}};
    for (const auto& c : cases) {
        st().cursorColumn = 3;
        display_set_font(c.font);
        EXPECT_EQ(st().glyphWidth, c.width) << c.font;
        EXPECT_EQ(st().glyphHeight, c.height) << c.font;
        EXPECT_EQ(st().columns, c.columns) << c.font;
        EXPECT_EQ(st().rows, c.rows) << c.font;
        EXPECT_EQ(st().cursorColumn, 3) << "selecting a font does not move the cursor";
    }
    // The font before this call is font 4, so the cell width stays at 12.
    display_set_font(7); // no such built-in font: the selection stays
    EXPECT_EQ(st().glyphWidth, 12);
}

TEST_F(DisplayTest, ReverseControlCodesAndEscapeR) {
    display_putc(2);
    EXPECT_TRUE(st().reverse);
    display_putc(1);
    EXPECT_FALSE(st().reverse);
    // Byte 9 starts an escape: an 'r' right after it turns reverse on and draws nothing.
    display_putc(9);
    display_putc('r');
    EXPECT_TRUE(st().reverse);
    EXPECT_EQ(st().cursorColumn, 0) << "the r of the escape is not drawn";
    display_putc(9);
    // An escape followed by any byte other than 'r' just draws that byte and leaves reverse as it
    // was.
    display_putc('x');
    EXPECT_EQ(st().cursorColumn, 1) << "any other byte after the escape draws";
    EXPECT_TRUE(st().reverse);
    display_putc('r');
    EXPECT_EQ(st().cursorColumn, 2) << "the escape lasts one byte";
}

TEST_F(DisplayTest, BellBeepsThroughTheSoundService) {
    display_putc(7);
    ASSERT_EQ(beeper.calls.size(), 1u);
    // One bell gives one sound call of 5 steps at volume 127 with a single tone, and the cursor
    // does not move.
    EXPECT_EQ(beeper.calls[0], (SoundCall{5, 127, {TONE_1500HZ}}));
    EXPECT_EQ(st().cursorColumn, 0);
}

TEST_F(DisplayTest, LineFeedCarriageReturnAndClear) {
    display_set_font(3);
    // The carriage return goes back to column 0, so 'c' overwrites 'a' and the cursor ends at
    // column 1.
    term_printf_raw("ab\rc");
    EXPECT_EQ(st().cursorColumn, 1);
    display_putc(10);
    EXPECT_EQ(st().cursorColumn, 0);
    EXPECT_EQ(st().cursorRow, 1);
    EXPECT_EQ(text()[0], "cb");
    // Byte 12 clears every pixel and moves the cursor to the top-left cell.
    display_putc(12);
    EXPECT_EQ(st().cursorColumn, 0);
    EXPECT_EQ(st().cursorRow, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) ASSERT_FALSE(display.is_dark(x, y));
}

TEST_F(DisplayTest, BackspaceWrapsToThePreviousRowAndBlanksTheCell) {
    display_set_font(3);
    st().cursorRow = 2;
    // Sixteen X's fill all 16 columns of row 2 in font 3, which leaves the cursor past the last
    // column.
    term_printf_raw("%s", std::string(16, 'X').c_str());
    st().cursorColumn = 0;
    st().cursorRow = 3;
    // A backspace at column 0 goes back to the last column of the row above and blanks that cell,
    // which leaves 15 X's.
    display_putc(8);
    EXPECT_EQ(st().cursorColumn, 15);
    EXPECT_EQ(st().cursorRow, 2);
    EXPECT_EQ(text()[2], std::string(15, 'X'));

    display_putc(12);
    term_printf_raw("A");
    st().cursorColumn = 0;
    display_putc(8); // top-left cell: nothing happens
    EXPECT_EQ(st().cursorColumn, 0);
    EXPECT_EQ(st().cursorRow, 0);
    EXPECT_EQ(text()[0], "A");
}

TEST_F(DisplayTest, TenLinesInFontThreeScrollTheFirstTwoAway) {
    display_set_font(3);
    // L7 lands on the last row, row 7; the two newlines after it each scroll the screen up one
    // row, so L0 and L1 are gone and the cursor stays on row 7.
    for (int i = 0; i < 10; ++i) term_printf_raw(i == 0 ? "L%d" : "\nL%d", i);
    EXPECT_EQ(st().cursorRow, 7);
    const std::vector<std::string> expected = {"L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"};
    EXPECT_EQ(text(), expected);
}

TEST_F(DisplayTest, CharactersPastTheLastColumnAreClippedNotWrapped) {
    // Font 2 leaves a partial cell at x 126..127: the 22nd character must
    // not draw into it.
    display_set_font(2);
    term_printf_raw("%s", std::string(22, '#').c_str());
    // 21 cells of 6 pixels end at x 125; the 22nd character would start at x 126.
    EXPECT_EQ(st().cursorColumn, 22) << "the column keeps counting";
    // The art covers x 120..127, so characters 6 and 7 of the string are x 126 and x 127.
    EXPECT_EQ(art(120, 0, 8, 12).substr(6, 2), "..");
    for (int y = 0; y < 128; ++y) {
        EXPECT_FALSE(display.is_dark(126, y));
        EXPECT_FALSE(display.is_dark(127, y));
    }
    EXPECT_EQ(text()[1], "") << "no wrap onto the next row";

    display_set_font(3);
    display_putc(12);
    // Seventeen letters into 16 columns: Q is clipped and does not go onto row 1.
    term_printf_raw("%s", "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(text()[0], "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(text()[1], "");
}

TEST_F(DisplayTest, ReverseGlyphInvertsTheWholeCell) {
    display_set_font(2);
    const FontView font = FontView::builtin(2);
    st().cursorColumn = 1;
    st().cursorRow = 1;
    st().reverse = true;
    // Cell (1, 1) in font 2 spans x 6..11 and y 12..23, which is the area the loop below checks.
    display_glyph('A');
    EXPECT_EQ(st().cursorColumn, 1) << "display_glyph does not move the cursor";
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(display.is_dark(6 + x, 12 + y), !font.stroke('A', x, y)) << x << "," << y;
    // A blank drawn in reverse is a dark cell: glyphs are opaque.
    st().reverse = false;
    display_putc(2);
    display_putc(' ');
    // After display_glyph the cursor is still at column 1, row 1, so the reversed blank replaces
    // the reversed 'A'. The whole cell x 6..11 is dark on row y 12.
    EXPECT_EQ(art(0, 12, 18, 1), "......######......\n");
}

TEST_F(DisplayTest, TextYOffsetMovesTheCells) {
    display_set_font(3);
    st().textYOffset = 8;
    // A reversed blank fills its whole cell, which shows where the cell is: x 0..7 and y 8..23.
    display_putc(2);
    display_putc(' ');
    EXPECT_FALSE(display.is_dark(0, 7));
    EXPECT_TRUE(display.is_dark(0, 8));
    EXPECT_TRUE(display.is_dark(7, 23));
    EXPECT_FALSE(display.is_dark(0, 24));
}

// A refresh copies only the rows drawn since the last one: after every kind
// of drawing the frame must still be the whole buffer.
TEST_F(DisplayTest, EveryRefreshedFrameIsTheWholeBuffer) {
    // Width 8, height 2, then one byte for each row of pixels.
    const std::uint8_t picture[] = {8, 2, 0xF0, 0x0F};
    const std::vector<std::function<void()>> steps = {
        [] { display_putc('A'); },
        [this] {
            st().textYOffset = -5; // a cell cut at the top edge
            display_putc('B');
            st().textYOffset = 0;
        },
        [] { display_putc(2), display_putc('C'), display_putc(1); },
        [] { display_line(0, 127, 127, 0, 1); },
        [&] { display_image(120, 120, ImageView{picture, sizeof picture}); },
        [this] { display.set_pixel(5, 100, 1); },
        [] { for (int i = 0; i < 12; ++i) display_putc(10); }, // scrolls
        [] { display_putc(8); },
        [] { display_save("S.SCR"), display_putc(12), display_restore("S.SCR"); },
        [] { display_putc(12); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A different column for each step, so each drawing lands on new cells.
        st().cursorColumn = static_cast<int>(i);
        steps[i]();
        display_refresh();
        // Every pixel is compared, so any row that the partial copy missed shows up as a mismatch.
        const std::vector<Pixel> frame = display.frame();
        for (int y = 0; y < display.height(); ++y)
            for (int x = 0; x < display.width(); ++x)
                ASSERT_EQ(frame[static_cast<std::size_t>(y * display.width() + x)], display.get_pixel(x, y))
                    << "step " << i << " at " << x << "," << y;
    }
}

TEST_F(DisplayTest, PixelModes) {
    display.set_pixel(5, 5, PIXEL_DARK);
    EXPECT_EQ(display.get_pixel(5, 5), kPixelDark);
    display.set_pixel(5, 5, PIXEL_INVERT);
    // With the background still at its default, inverting a dark pixel gives kPixelWhite.
    EXPECT_EQ(display.get_pixel(5, 5), kPixelWhite);
    display.set_background(0x00C0D0B0);
    display.set_pixel(5, 5, PIXEL_INVERT);
    display.set_pixel(5, 5, PIXEL_INVERT);
    EXPECT_EQ(display.get_pixel(5, 5), 0x00C0D0B0u) << "invert turns dark into the background colour";
    display.set_pixel(5, 6, PIXEL_INVERT);
    EXPECT_EQ(display.get_pixel(5, 6), kPixelDark) << "anything not dark becomes dark";
    // Writes outside the 128 x 128 area are ignored, and reads outside it return kPixelOutside.
    display.set_pixel(-1, 0, PIXEL_DARK);
    display.set_pixel(128, 127, PIXEL_DARK);
    EXPECT_EQ(display.get_pixel(-1, 0), kPixelOutside);
    EXPECT_EQ(display.get_pixel(0, 128), kPixelOutside);
}

TEST_F(DisplayTest, LineStepsAlongTheLongerAxis) {
    // The line is wider than it is tall, so it steps once per column and moves down every two
    // columns, which draws pairs of pixels.
    display_line(0, 0, 5, 2, 1);
    EXPECT_EQ(art(0, 0, 6, 3), "##....\n"
                               "..##..\n"
                               "....##\n");
    display_putc(12);
    // This line is taller than it is wide, so it steps once per row and moves across every two
    // rows; the order of the two end points makes no difference to the result.
    display_line(2, 5, 0, 0, 1); // steep and backwards
    EXPECT_EQ(art(0, 0, 3, 6), "#..\n"
                               "#..\n"
                               ".#.\n"
                               ".#.\n"
                               "..#\n"
                               "..#\n");
}

TEST_F(DisplayTest, LineModesAndClipping) {
    // display_line refreshes by itself, so the frame count rises; display_putc does not do this.
    const auto before = display.frame_count();
    display_line(0, 10, 127, 10, 1);
    EXPECT_GT(display.frame_count(), before) << "a line refreshes";
    // Mode 2 inverts pixels: x 10..12 were dark from the line above, so they become light.
    display_line(10, 10, 12, 10, 2);
    EXPECT_EQ(art(8, 10, 6, 1), "##...#\n");
    // Mode 0 clears pixels, here x 0..4.
    display_line(0, 10, 4, 10, 0);
    EXPECT_EQ(art(0, 10, 6, 1), ".....#\n");
    display_line(-10, 20, 200, 20, 1); // off both edges
    EXPECT_TRUE(display.is_dark(0, 20));
    EXPECT_TRUE(display.is_dark(127, 20));
    display_line(5, 5, 5, 5, 2); // a single point is inverted once
    EXPECT_TRUE(display.is_dark(5, 5));
}

TEST_F(DisplayTest, ImageIsOpaqueAndClipped) {
    // 10 x 3: a frame whose middle row is clear but for its ends.
    const std::uint8_t image[] = {10, 3, 0xFF, 0xC0, 0x80, 0x40, 0xFF, 0xC0};
    // The image covers x 2..11 and is opaque, so its clear pixels erase the line there. Only x
    // 0..1 and x 12..13 stay dark.
    display_line(0, 1, 20, 1, 1); // under the image's clear pixels
    display_image(2, 0, ImageView{image, sizeof image});
    EXPECT_EQ(art(0, 0, 14, 3), "..##########..\n"
                                "###........###\n"
                                "..##########..\n");
    display_putc(12);
    // Placed at (122, 126), only x 122..127 and y 126..127 fit on the screen; the rest of the
    // image is cut off.
    display_image(122, 126, ImageView{image, sizeof image});
    EXPECT_EQ(art(120, 125, 8, 3), "........\n"
                                   "..######\n"
                                   "..#.....\n");
}

TEST_F(DisplayTest, ImageNeverReadsPastItsBytes) {
    // Claims 16 x 16 but holds only two rows; the vector ends exactly there
    // so a sanitizer build catches a read past it.
    std::vector<std::uint8_t> image = {16, 16, 0xFF, 0xFF, 0x80, 0x01};
    display_image(0, 0, ImageView{image.data(), image.size()});
    // Only the two rows that are present are drawn, so row 2 stays light.
    EXPECT_EQ(art(0, 0, 16, 3), "################\n"
                                "#..............#\n"
                                "................\n");
    // An image too short for a header, and an empty image, both draw nothing, so the pixel at (0,
    // 0) from the first image stays dark.
    display_image(0, 0, ImageView{image.data(), 1}); // not even a header
    display_image(0, 0, ImageView{nullptr, 0});
    EXPECT_TRUE(display.is_dark(0, 0));
}

TEST_F(DisplayTest, ScreenFileLayoutAndRoundTrip) {
    // Each byte holds one column of an 8-row band: byte = (y / 8) * 128 + x and bit = y % 8. For
    // (3, 9) that is byte 131 and bit 1, which is 0x02.
    display.set_pixel(3, 9, PIXEL_DARK);   // band 1, column 3, bit 1
    display.set_pixel(127, 0, PIXEL_DARK); // band 0, column 127, bit 0
    display.set_pixel(0, 127, PIXEL_DARK); // band 15, column 0, bit 7
    ASSERT_EQ(display_save("~~DISP~.TMP"), 0);
    const auto& bytes = files.files.at("~~DISP~.TMP");
    ASSERT_EQ(bytes.size(), kScreenFileSize);
    ASSERT_EQ(bytes.size(), 2048u);
    std::vector<std::uint8_t> expected(2048, 0);
    expected[1 * 128 + 3] = 0x02;
    expected[127] = 0x01;
    expected[15 * 128] = 0x80;
    EXPECT_EQ(bytes, expected);

    display_set_font(3);
    term_printf("Hello");
    display_line(0, 0, 127, 127, 1);
    // Saving text and a diagonal line and then restoring them after a clear must give back the
    // same frame.
    ASSERT_EQ(display_save("WCURS.tmp"), 0);
    const std::vector<Pixel> saved = display.frame();
    term_clear();
    ASSERT_EQ(display_restore("WCURS.tmp"), 0);
    EXPECT_EQ(display.frame(), saved);
}

TEST_F(DisplayTest, ScreenFileFailuresLeaveTheScreenAlone) {
    display.set_pixel(1, 1, PIXEL_DARK);
    display.refresh();
    const std::vector<Pixel> before = display.frame();
    // A file that does not exist returns -1 and leaves the frame unchanged.
    EXPECT_EQ(display_restore("missing.tmp"), -1);
    EXPECT_EQ(display.frame(), before);
    files.fail_writes = true;
    EXPECT_EQ(display_save("x.tmp"), -1);
    // With no file service installed, both saving and restoring return -1.
    ScopedServices no_files{Terminal{&display}};
    EXPECT_EQ(display_save("x.tmp"), -1);
    EXPECT_EQ(display_restore("x.tmp"), -1);
}

// A wide custom font whose presence bitmap holds only "A" and "B".
std::vector<std::uint8_t> wide_font_a_b() {
    // The 0xFE 0xFE header marks a wide font. It is followed by an 8192-byte bitmap with one bit
    // for each of 65536 code points, highest bit first. 'A' (65) falls in byte 8 as bit 0x40, and
    // 'B' as bit 0x20.
    std::vector<std::uint8_t> image = {0xFE, 0xFE};
    image.resize(2 + 8192, 0);
    image[2 + 'A' / 8] = static_cast<std::uint8_t>(0x80 >> ('A' % 8) | 0x80 >> ('B' % 8));
    image.push_back(8); // height
    image.push_back(2); // width
    image.insert(image.end(), {0x01, 0x00});  // glyph 0: top-left pixel
    image.insert(image.end(), {0x00, 0x80});  // glyph 1: bottom-right pixel
    return image;
}

TEST_F(DisplayTest, WideFontIndexesGlyphsByPresentCodePoints) {
    const auto image = wide_font_a_b();
    display_set_custom_font(image.data(), image.size());
    EXPECT_TRUE(st().wideFont);
    // 128 / 2 = 64 columns and 128 / 8 = 16 rows.
    EXPECT_EQ(st().columns, 64);
    EXPECT_EQ(st().rows, 16);
    // B, C and A take up x 0..1, x 2..3 and x 4..5.
    term_printf_raw("BCA");
    EXPECT_EQ(art(0, 0, 6, 8), "..#.#.\n"
                               "......\n"
                               "......\n"
                               "......\n"
                               "......\n"
                               "......\n"
                               "......\n"
                               ".#....\n");
    EXPECT_FALSE(display.is_dark(0, 0));
    EXPECT_TRUE(display.is_dark(1, 7)) << "B draws the second glyph";
    EXPECT_TRUE(display.is_dark(2, 0)) << "C is absent: the first glyph";
    EXPECT_TRUE(display.is_dark(4, 0)) << "A is the first glyph";
    display_set_font(2);
    EXPECT_FALSE(st().wideFont);
}

TEST_F(DisplayTest, CustomFontsNeverReadPastTheirImage) {
    // A narrow 8 x 1 font holding only glyphs 0 and 1: glyph 255 is blank.
    std::vector<std::uint8_t> narrow = {1, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    display_set_custom_font(narrow.data(), narrow.size());
    // The glyphs are one pixel high, so 128 / 1 = 128 rows.
    EXPECT_EQ(st().rows, 128);
    display_glyph(1);
    st().cursorColumn = 1;
    display_glyph(255);
    // Glyph 1 fills x 0..7, and glyph 255, which lies past the image, draws blank at x 8..15.
    EXPECT_EQ(art(0, 0, 16, 1), "########........\n");

    // Images without a usable header leave the font as it was.
    const std::uint8_t zero_width[] = {8, 0};
    // A zero width, a one-byte image and a wide header with no bitmap are each rejected, so the 8
    // x 1 font stays selected.
    display_set_custom_font(zero_width, sizeof zero_width);
    display_set_custom_font(narrow.data(), 1);
    std::vector<std::uint8_t> short_wide = {0xFE, 0xFE, 0, 0};
    display_set_custom_font(short_wide.data(), short_wide.size());
    EXPECT_EQ(st().glyphWidth, 8);
    EXPECT_EQ(st().glyphHeight, 1);
    EXPECT_FALSE(st().wideFont);
}

TEST_F(DisplayTest, PrintUtf8MapsCharactersAndHandlesItsEscapes) {
    display_set_font(3);
    st().cursorRow = 1;
    // The first "\tr" turns reverse on before "AB" and the second turns it off again. The newline
    // then moves the rest of the output to row 2.
    display.print_utf8("%s\tr%s\tr\n\xF0\x9F\x98\x80\r!", "\xC3\xA9\xE2\x82\xAC", "AB");
    EXPECT_EQ(st().cursorRow, 2);
    EXPECT_EQ(st().cursorColumn, 5);
    EXPECT_FALSE(st().reverse);
    const auto lines = text();
    EXPECT_EQ(lines[1], "\xC3\xA9\xE2\x82\xAC" "AB");
    EXPECT_EQ(lines[2], "****!");
    // é and € take columns 0 and 1, so the reversed AB starts at column 2, at x 16 on row 1 (y
    // 16).
    EXPECT_TRUE(display.is_dark(16, 16)) << "AB in reverse: the cell corner is dark";
    EXPECT_FALSE(display.is_dark(0, 16));

    // The form feed clears the screen and homes the cursor before the x's are drawn.
    display.print_utf8("\f%s", std::string(150, 'x').c_str());
    EXPECT_EQ(st().cursorRow, 0);
    EXPECT_EQ(st().cursorColumn, 98) << "at most 99 bytes, the form feed included";
}

} // namespace
} // namespace formwick::test
