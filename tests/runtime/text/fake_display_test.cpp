// FakeDisplay, which the presentation tests read screens from, against the
// display emulation it stands in for: the same fonts, control codes and
// text leave the same cursor, video mode and screen text, and ring the same
// bell, in both.
#include "simulator/core/display/font_view.h"
#include "simulator/core/display/screen.h"
#include "simulator/core/display/screen_reader.h"
#include "simulator/core/display/stat_display.h"

#include "fake_terminal.h"

#include <gtest/gtest.h>

#include <string>

using namespace formwick;

namespace {

// The emulation's screen as the window would show it after a refresh.
std::string emulated_screen(CStatDisplay& display, int font) {
    // Composing reads the emulation's frame, so the refresh has to come first.
    display.refresh();
    std::string out;
    // Reads the composed pixels back as text through the same built-in font, shifted by the
    // emulation's text offset.
    const auto lines = read_screen_text(compose_screen(display), FontView::builtin(font), display.state().textYOffset);
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    // Trailing empty lines are trimmed, as FakeDisplay::screen trims them, so the two strings
    // compare equal.
    out.erase(out.find_last_not_of('\n') + 1);
    return out;
}

struct Case {
    const char* name;
    int font;
    // Bytes are passed as unsigned, so values above 127 reach putc as 128 to 255.
    std::string codes; // fed one byte at a time to putc
};

// Fonts 0 to 4 all appear. The scrolling cases write one line more than the font has rows, or
// more, so the last row must scroll.
const Case kCases[] = {
    {"text", 3, "Hello"},
    {"carriage return overwrites", 3, "Hello\rJ"},
    {"line feed starts the next row", 3, "ab\ncd"},
    {"form feed clears and homes", 3, "junk\nmore\fX"},
    {"backspace blanks the cell before", 3, "abc\b\bX"},
    {"backspace at a row start goes to the end of the row above", 3, "a\n\bZ"},
    {"backspace at the top left does nothing", 3, "\bQ"},
    {"reverse on and off", 3, "\x02R\x01N"},
    {"tab r toggles reverse", 3, "\tr" "R\tr" "N"},
    {"tab before another character is dropped", 3, "\txA"},
    {"no wrap past the right edge", 3, "0123456789abcdefgh\nX"},
    {"the bell draws nothing", 3, "A\aB"},
    {"line feed on the last row scrolls", 3, "1\n2\n3\n4\n5\n6\n7\n8\n9"},
    {"scrolling twice keeps the newest rows", 3, "1\n2\n3\n4\n5\n6\n7\n8\n9\nA\nB"},
    {"smallest font scrolls too", 0, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23"},
    {"large font", 4, "AB\nCD\nEF\nGH\nIJ\nKL\nMN"},
    {"medium font", 2, "x\ny\bz"},
    {"font 1", 1, "abc\rd\ne"},
};

TEST(FakeDisplay, ControlCodesAndTextAsTheEmulationHandlesThem) {
    // A new fake and emulation each round keep one case's cursor, reverse mode or scroll from
    // leaking into the next.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        formwick::testing::FakeTerminal fake; // installs its sound recorder, which both ring
        CStatDisplay emulation;
        fake.display.set_font(c.font);
        emulation.set_font(c.font);
        for (char code : c.codes) {
            fake.display.putc(static_cast<unsigned char>(code));
            emulation.putc(static_cast<unsigned char>(code));
        }
        const DisplayState& f = fake.display.state();
        const DisplayState& e = emulation.state();
        // Cursor, reverse mode and screen text must agree after every case; pixel-level
        // differences are not compared.
        EXPECT_EQ(f.cursorColumn, e.cursorColumn);
        EXPECT_EQ(f.cursorRow, e.cursorRow);
        EXPECT_EQ(f.reverse, e.reverse);
        EXPECT_EQ(fake.display.screen(), emulated_screen(emulation, c.font));
    }
}

// The fake's recorder is installed first, so the emulation's bell lands in fake.sound as well.
TEST(FakeDisplay, TheBellRingsOnceInBoth) {
    formwick::testing::FakeTerminal fake;
    CStatDisplay emulation;
    // The emulation rings first; the second call must match it in steps, volume and tones.
    emulation.putc(7);
    ASSERT_EQ(fake.sound.calls.size(), 1u);
    fake.display.putc(7);
    ASSERT_EQ(fake.sound.calls.size(), 2u);
    EXPECT_EQ(fake.sound.calls[0].steps, fake.sound.calls[1].steps);
    EXPECT_EQ(fake.sound.calls[0].volume, fake.sound.calls[1].volume);
    EXPECT_EQ(fake.sound.calls[0].tones, fake.sound.calls[1].tones);
}

TEST(FakeDisplay, FontsHaveTheEmulationsCellSizes) {
    // Covers every built-in font number: the glyph size and the derived columns and rows must
    // match.
    for (int font = 0; font <= 4; ++font) {
        SCOPED_TRACE(font);
        formwick::testing::FakeDisplay fake;
        CStatDisplay emulation;
        fake.set_font(font);
        emulation.set_font(font);
        EXPECT_EQ(fake.state().glyphWidth, emulation.state().glyphWidth);
        EXPECT_EQ(fake.state().glyphHeight, emulation.state().glyphHeight);
        EXPECT_EQ(fake.state().columns, emulation.state().columns);
        EXPECT_EQ(fake.state().rows, emulation.state().rows);
    }
}

} // namespace
