// Alpha-mode typing: the letter cycle, the commit by pause or by another
// key, the preview at the cursor and the alpha codes.
#include "runtime/run/terminal_calls.h"
#include "simulator/core/keys/multi_tap.h"
#include "virtual_run.h"

#include <gtest/gtest.h>

#include <future>

namespace formwick::test {
namespace {

// The result of find_key is dereferenced without a check, so code must be a key on the KTM3300
// list.
const KeyListEntry& key(int code) { return *find_key(key_list(TerminalModel::KTM3300), code); }

TEST(HostMultiTap, SevenTapsCycleBackToTheFirstLetter) {
    MultiTap tap;
    std::string seen;
    // Pressing the same key never commits. Seven presses walk the six-letter cycle a b c A B C and
    // wrap back to a, which is then pending.
    for (int i = 0; i < 7; ++i) {
        TapEffect e = tap.press(key('2'));
        EXPECT_EQ(e.commit, 0);
        seen += static_cast<char>(e.preview);
    }
    EXPECT_EQ(seen, "abcABCa");
    EXPECT_EQ(tap.pending(), 'a');
}

TEST(HostMultiTap, TheLetterCommitsOnTheFiftiethQuietTick) {
    MultiTap tap;
    tap.press(key('2'));
    tap.press(key('2'));
    // At 20 ms per tick, the 50 quiet ticks are the 1000 ms pause that the HostAlpha tests advance
    // by. The 50th tick returns the letter and clears the pending one.
    for (int i = 0; i < 49; ++i) ASSERT_EQ(tap.tick(), 0);
    EXPECT_EQ(tap.tick(), 'b');
    EXPECT_EQ(tap.pending(), 0);
    EXPECT_EQ(tap.press(key('2')).preview, 'a') << "after a commit the key starts afresh";
}

TEST(HostMultiTap, AnEarlyCommitRestartsTheSameKey) {
    MultiTap tap;
    tap.press(key('2'));
    // A different key commits the pending 'a' and sends its own alpha code in the same effect. The
    // next '2' then starts its cycle from 'a' again.
    TapEffect up = tap.press(key(KEY_UP));
    EXPECT_EQ(up.commit, 'a');
    EXPECT_EQ(up.send, KEY_UP_ALPHA);
    EXPECT_EQ(tap.press(key('2')).preview, 'a');
}

// Through the host: what the runtime receives.
class HostAlpha : public ::testing::Test {
protected:
    // run takes the collector for got, so got must be declared before run: members are built in
    // declaration order. Alpha mode is switched on only after the routine has settled.
    HostAlpha() : run(collect_keys(got)) {
        run.settle();
        run.terminal.set_alpha_mode(true);
    }
    std::vector<int> got;
    VirtualRun run;
};

TEST_F(HostAlpha, ThreeTapsAndAPauseGiveC) {
    for (int i = 0; i < 3; ++i) run.press('2');
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(run.terminal.pending_letter(), 'c');
    // 980 ms is 49 ticks, so nothing is committed yet. The next 20 ms brings the 50th tick, and
    // 'c' reaches the runtime after the settle.
    ASSERT_TRUE(run.terminal.advance(980));
    EXPECT_TRUE(got.empty()) << "committed before 50 ticks";
    ASSERT_TRUE(run.terminal.advance(20));
    run.settle();
    EXPECT_EQ(got, std::vector<int>{'c'});
}

TEST_F(HostAlpha, AnotherKeyCommitsAtOnceAndStaysPending) {
    run.press('2');
    // '3' commits the pending 'a' at once and starts its own cycle at 'd', which stays pending.
    run.press('3');
    EXPECT_EQ(got, std::vector<int>{'a'});
    EXPECT_EQ(run.terminal.pending_letter(), 'd');
}

TEST_F(HostAlpha, ThePendingLetterIsDrawnAtTheCursorWithoutMovingIt) {
    run.display.state().cursorColumn = 4;
    run.display.state().cursorRow = 2;
    run.press('2');
    run.press('2');
    // Each tap redraws the preview at column 4, row 2, and the cursor is left where it was.
    EXPECT_EQ(run.display.glyphs, (std::vector<RecordingDisplay::Glyph>{{'a', 4, 2}, {'b', 4, 2}}));
    EXPECT_EQ(run.display.state().cursorColumn, 4);
}

// The runtime sets its cursor by hand; a tap made while it is busy must not
// draw at a cursor it is changing. The preview waits for the runtime's next
// wait and is drawn then, at the cursor the runtime left.
TEST(HostAlphaBusy, ATapWhileTheRuntimeIsBusyIsPreviewedAtItsNextWait) {
    std::promise<void> busy, tapped;
    std::shared_future<void> tappedSeen = tapped.get_future().share();
    std::vector<int> got;
    VirtualRun run([&] {
        key_get(); // the go-ahead: from here on the routine is busy
        display_state().cursorColumn = 7;
        busy.set_value();
        tappedSeen.wait();
        display_state().cursorRow = 3;
        for (;;) got.push_back(key_get());
    });
    run.settle();
    run.terminal.set_alpha_mode(true);
    // In alpha mode KEY_ENTER is sent as itself, which releases the routine's first key_get and
    // starts its busy stretch.
    run.terminal.key_press(KEY_ENTER);
    busy.get_future().wait();
    run.terminal.key_press('2');
    run.terminal.key_press('2');
    EXPECT_TRUE(run.display.glyphs.empty()) << "drawn while the runtime was busy";
    tapped.set_value();
    run.settle();
    // The two taps made while the routine was busy draw nothing. A single glyph, the latest letter
    // 'b', is drawn once, at the column and row the routine had set by its next wait. 'b' is still
    // pending, so got stays empty.
    EXPECT_EQ(run.display.glyphs, (std::vector<RecordingDisplay::Glyph>{{'b', 7, 3}}));
    EXPECT_TRUE(got.empty());
}

TEST_F(HostAlpha, NoPreviewWhenItIsSwitchedOff) {
    run.terminal.set_preview(false);
    run.press('2');
    EXPECT_TRUE(run.display.glyphs.empty());
}

TEST_F(HostAlpha, KeysWithoutLettersSendTheirAlphaCodes) {
    // Up and down turn into their alpha codes and F1 to F4 shift to F5 to F8. Trigger, enter,
    // clear and backspace pass unchanged.
    const std::pair<int, int> cases[] = {
        {KEY_UP, KEY_UP_ALPHA}, {KEY_DOWN, KEY_DOWN_ALPHA}, {KEY_F1, KEY_F5}, {KEY_F4, KEY_F8},
        {KEY_TRIGGER, KEY_TRIGGER}, {KEY_ENTER, KEY_ENTER}, {KEY_CLEAR, KEY_CLEAR}, {KEY_BS, KEY_BS},
    };
    for (auto [code, sent] : cases) {
        // got is cleared on each round, so every press is checked on its own.
        got.clear();
        run.press(code);
        EXPECT_EQ(got, std::vector<int>{sent}) << "key " << code;
    }
}

TEST_F(HostAlpha, ALetterPendingWhenAlphaModeEndsComesFirst) {
    run.press('5');
    // Switching alpha mode off commits the pending 'j', so it reaches the runtime ahead of the
    // plain '5' pressed afterwards.
    run.terminal.set_alpha_mode(false);
    run.settle();
    run.press('5');
    EXPECT_EQ(got, (std::vector<int>{'j', '5'}));
}

TEST_F(HostAlpha, AlphaAndMenuKeysNeverReachTheRuntime) {
    run.press(KEY_MENU);
    // The fixture starts with alpha mode on, so this press turns it off and the next one turns it
    // back on. Neither these presses nor KEY_MENU add anything to got.
    run.press(KEY_ALPHA);
    EXPECT_FALSE(run.terminal.alpha_mode());
    run.press(KEY_ALPHA);
    EXPECT_TRUE(run.terminal.alpha_mode());
    EXPECT_TRUE(got.empty());
}

TEST(HostAlphaOff, DigitsGoThroughAsThemselves) {
    std::vector<int> got;
    VirtualRun run(collect_keys(got));
    run.press('2');
    run.press(KEY_UP);
    EXPECT_EQ(got, (std::vector<int>{'2', KEY_UP}));
}

} // namespace
} // namespace formwick::test
