// Font choice by runtime font type, and the busy animation.
#include "runtime/pictures/pictures.h"
#include "runtime/run/presentation_state.h"
#include "runtime/text/busy.h"
#include "runtime/text/font.h"
#include "runtime/text/rt_printf.h"

#include "presentation_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>

namespace formwick {
namespace {

using FontTest = UiTest;

// Each case makes one rt_select_font call and checks the single font the display got, the font
// type kept in the runtime state and the column count; the custom type and the unknown type 7 both
// end on built-in font 3 with the large type stored.
TEST_F(FontTest, FontTypesSelectBuiltInFontsAndCustomFallsBack) {
    struct Case {
        int type;
        int font;        // built-in font chosen
        int stored_type; // current type afterwards
        int columns;
    };
    const Case cases[] = {
        {kFontChoiceLarge, 3, kFontChoiceLarge, 16},
        {kFontChoiceMedium, 2, kFontChoiceMedium, 21},
        {kFontChoiceCustom, 3, kFontChoiceLarge, 16}, // no custom font in the application
        {7, 3, kFontChoiceLarge, 16},
    };
    for (const auto& c : cases) {
        // Cleared per case so the size check counts only this selection's font calls.
        t.display.fonts.clear();
        rt_select_font(c.type);
        ASSERT_EQ(t.display.fonts.size(), 1u);
        EXPECT_EQ(t.display.fonts[0], c.font);
        EXPECT_EQ(rt_state().fontType, c.stored_type);
        EXPECT_EQ(rt_columns(), c.columns);
        EXPECT_FALSE(rt_state().wideText);
    }
}

// The 4-byte custom image leaves wide text off at 16 columns, the 8196-byte one turns it on at 21
// columns, and a later built-in font clears the flag in both the runtime state and the display
// state.
TEST_F(FontTest, CustomFontSetsWideTextOnlyForWideImages) {
    static const std::uint8_t narrow[] = {10, 8, 0, 0};
    rt_state().customFont = narrow;
    rt_state().customFontSize = sizeof narrow;
    rt_select_font(kFontChoiceCustom);
    EXPECT_EQ(rt_state().fontType, kFontChoiceCustom);
    EXPECT_FALSE(rt_state().wideText);
    EXPECT_EQ(rt_columns(), 16);

    // Static so the pointer stored in the runtime state stays valid; every byte but the four set
    // here is zero.
    static std::uint8_t wide[8196] = {0xFE, 0xFE};
    wide[8194] = 12;
    wide[8195] = 6;
    rt_state().customFont = wide;
    rt_state().customFontSize = sizeof wide;
    rt_select_font(kFontChoiceCustom);
    EXPECT_TRUE(rt_state().wideText);
    EXPECT_EQ(rt_columns(), 21);
    rt_select_font(kFontChoiceMedium);
    EXPECT_FALSE(rt_state().wideText);
    EXPECT_FALSE(t.display.state().wideFont);
}

// The ticks come from another thread, as the host's timer thread calls
// them: that thread has no current run, so the callback must draw through
// the run it was installed with.
TEST_F(FontTest, BusyAnimationShowsSixFramesEvery25TicksOverASavedScreen) {
    // Printed before the animation starts so the restore can be checked by reading "keep" back at
    // the end.
    rt_printf("keep");
    // busy_begin saves the screen under one fixed name and installs a tick callback through
    // busy_start, which the fake keeps in tick and tick_context.
    busy_begin();
    ASSERT_NE(t.keys.tick, nullptr);
    EXPECT_EQ(t.display.saves, std::vector<std::string>{"WCURS.tmp"});

    std::vector<const std::uint8_t*> shown;
    // 175 ticks at one frame per 25 ticks give 7 frames, one more than the 6 hourglass frames, so
    // the animation has to wrap.
    for (int tick = 0; tick < 25 * 7; ++tick) {
        std::size_t before = t.display.images.size();
        // Each tick runs on a fresh thread that is joined at once, so the image count read next
        // already includes anything that tick drew.
        std::thread([&] { t.keys.tick(t.keys.tick_context); }).join();
        if (t.display.images.size() != before) {
            // A frame may appear only on the 25th tick of each period: ticks 24, 49, ..., 174.
            EXPECT_EQ(tick % 25, 24) << "a frame every 500 ms";
            const auto& image = t.display.images.back();
            EXPECT_EQ(image.x, 56);
            EXPECT_EQ(image.y, 56);
            shown.push_back(image.data);
        }
    }
    ASSERT_EQ(shown.size(), 7u);
    // Frames must come in order 0 to 5, as the very pointers picture_hourglass returns.
    for (int f = 0; f < kHourglassFrames; ++f) EXPECT_EQ(shown[static_cast<std::size_t>(f)], picture_hourglass(f).data);
    EXPECT_EQ(shown[6], picture_hourglass(0).data); // after frame 5 back to 0

    // busy_end has to hand the same callback and context to busy_stop, which is what clears tick
    // in the fake, and then restore the saved screen.
    busy_end();
    EXPECT_EQ(t.keys.tick, nullptr);
    EXPECT_EQ(t.display.restores, std::vector<std::string>{"WCURS.tmp"});
    EXPECT_EQ(t.display.row(0).substr(0, 4), "keep");
}

TEST_F(FontTest, HourglassFramesAreDistinct16By16Images) {
    std::set<std::vector<std::uint8_t>> distinct;
    // Starts above any reachable count so the first frame always passes the non-increasing check.
    int previous_top = 1 << 30;
    for (int f = 0; f < kHourglassFrames; ++f) {
        ImageView v = picture_hourglass(f);
        // Two header bytes, both 16, then 16 rows of 2 bytes each: 34 bytes.
        ASSERT_EQ(v.size, 2u + 16 * 2);
        EXPECT_EQ(v.data[0], 16);
        EXPECT_EQ(v.data[1], 16);
        distinct.insert(std::vector<std::uint8_t>(v.data, v.data + v.size));
        // Sand in the upper bulb (rows 3..6) only ever decreases.
        int top = 0;
        // Row r's two bytes sit at offsets 2 + 2r and 3 + 2r after the header; the popcounts add
        // up the set pixels in rows 3 to 6.
        for (int row = 3; row <= 6; ++row)
            top += __builtin_popcount(v.data[2 + row * 2]) + __builtin_popcount(v.data[3 + row * 2]);
        EXPECT_LE(top, previous_top);
        previous_top = top;
    }
    // Six frames giving six different byte vectors means no two frames are equal.
    EXPECT_EQ(distinct.size(), 6u);
}

} // namespace
} // namespace formwick
