// The numbered list and the action menu.
#include "runtime/text/font.h"
#include "runtime/ui/list.h"

#include "presentation_fixture.h"

namespace formwick {
namespace {

// Fixture that builds plain numbered entries with no actions; each entry holds a pointer into
// names, so names must stay unchanged between make_items and the call that uses items.
class ListTest : public UiTest {
protected:
    // Fills names completely before taking any c_str pointer, because a later push_back into names
    // could move the strings and leave earlier pointers dangling; calling it again rebuilds both
    // vectors.
    void make_items(int count) {
        names.clear();
        for (int i = 0; i < count; ++i) names.push_back("Item " + std::to_string(i + 1));
        items.clear();
        for (const auto& n : names) items.push_back({n.c_str(), nullptr});
    }
    std::vector<std::string> names;
    std::vector<RtMenuItem> items;
};

// Nine downs from item 1 select item 10, and enter returns its zero-based index 9. Pages hold six
// item lines under the title, so index 9 is on the second page (9 / 6 = 1), which runs from item 7
// to item 12.
TEST_F(ListTest, TwelveItemsInFontThreeWithTitlePageSoTheLastPageIsFull) {
    rt_select_font(kFontChoiceLarge);
    make_items(12);
    // Records the screen before every key read, so screens[0] is the first drawing and
    // screens.back() is the state just before enter.
    capture_before_each_key();
    for (int i = 0; i < 9; ++i) t.keys.push(KEY_DOWN);
    t.keys.push(KEY_ENTER);
    EXPECT_EQ(rt_list("Title", items.data(), 12), 9);

    // Six lines below the title; first page from item 1.
    EXPECT_EQ(screens[0], "Title\n 1 Item 1\n 2 Item 2\n 3 Item 3\n 4 Item 4\n 5 Item 5\n 6 Item 6");
    // With item 10 selected the page holds items 7..12, item 10 reversed.
    const std::string& last = screens.back();
    // Numbers are right-aligned to the width of the largest one, so item 9 gets a leading space
    // next to item 10.
    EXPECT_EQ(last, "Title\n 7 Item 7\n 8 Item 8\n 9 Item 9\n10 Item 10\n11 Item 11\n12 Item 12");
    // After rt_list returns, no images remain and the text screen is empty.
    EXPECT_EQ(t.display.images.size(), 0u) << "the list clears the screen when it ends";
    EXPECT_EQ(t.display.screen(), "");
}

// Snapshots the reverse-video mask of the first three rows before each key; with an empty title
// row 0 is item 1, so the last snapshot, taken before clear, shows item 2 reversed over all 16
// columns.
TEST_F(ListTest, SelectedLineIsReverseAcrossTheRow) {
    rt_select_font(kFontChoiceLarge);
    make_items(3);
    std::string reverse_rows;
    t.keys.before_key = [&] {
        reverse_rows.clear();
        for (int r = 0; r < 3; ++r) reverse_rows += t.display.reverse_row(r) + "\n";
    };
    t.keys.push({KEY_DOWN, KEY_CLEAR});
    // Clear cancels and returns -1.
    EXPECT_EQ(rt_list("", items.data(), 3), -1);
    const std::string normal(16, '.'), reversed(16, '#');
    EXPECT_EQ(reverse_rows, normal + "\n" + reversed + "\n" + normal + "\n");
}

// Five keys are refused: '5', up on item 1, '0', F1 and down-alpha on item 3; the two plain downs
// move to item 3 and trigger chooses it, giving index 2.
TEST_F(ListTest, RefusedKeysBeepAndKeepTheSelection) {
    rt_select_font(kFontChoiceLarge);
    make_items(3);
    // "5" is past the last item, up at the first item, down at the last.
    t.keys.push({'5', KEY_UP, '0', KEY_F1, KEY_DOWN, KEY_DOWN, KEY_DOWN_ALPHA, KEY_TRIGGER});
    EXPECT_EQ(rt_list("", items.data(), 3), 2);
    EXPECT_EQ(t.sound.count_like(5, 127, {TONE_400HZ}), 5);
}

// No font is selected here, so each case runs with the fixture's default font.
TEST_F(ListTest, DigitsChooseAtOnceAndClearLeaves) {
    struct Case {
        std::vector<int> keys;
        int result;
    };
    const Case cases[] = {
        {{'3'}, 2}, {{'1'}, 0}, {{KEY_ENTER}, 0}, {{KEY_DOWN_ALPHA, KEY_TRIGGER}, 1}, {{KEY_DOWN, KEY_CLEAR}, -1},
        {{'9', '2'}, 1},
    };
    make_items(4);
    for (const auto& c : cases) {
        for (int k : c.keys) t.keys.push(k);
        EXPECT_EQ(rt_list("Pick", items.data(), 4), c.result);
        // An empty script shows each case read exactly its own keys; in the last case '9' is
        // refused with four items and '2' then picks index 1.
        EXPECT_TRUE(t.keys.script.empty());
    }
}

// With two items the numbers need one column, and every row, including the empty third one, is
// padded to the 21 columns of this font.
TEST_F(ListTest, ListDrawsThePictureBarAndPadsShortLists) {
    rt_select_font(kFontChoiceMedium); // 6 x 12: 9 lines, 21 columns
    make_items(2);
    std::string screen;
    std::size_t images = 0;
    t.keys.before_key = [&] {
        screen = t.display.row(0) + "|" + t.display.row(1) + "|" + t.display.row(2);
        images = t.display.images.size();
        // The last image drawn before each key read is expected at y 117.
        EXPECT_EQ(t.display.images.back().y, 117);
    };
    t.keys.push(KEY_CLEAR);
    rt_list("", items.data(), 2);
    EXPECT_EQ(screen, "1 Item 1             |2 Item 2             |" + std::string(21, ' '));
    EXPECT_EQ(images, 1u);
}

// count_action is a plain function with no parameters, so the test counts through this global and
// resets it at the start.
int action_runs = 0;
void count_action() { ++action_runs; }

// Snapshots column 0 of rows 1..5, below the title. Four reads: before down, before enter, after
// item 2's action, and after '4' ran item 4's action.
TEST_F(ListTest, ActionMenuRunsActionsAndComesBackWithTheSameSelection) {
    action_runs = 0;
    const RtMenuItem menu[kActionMenuItems] = {
        {"Version", count_action}, {"Time & date", count_action}, {"Power & memory", count_action},
        {"Browse", count_action},  {"Format", nullptr},
    };
    std::vector<std::string> reverse;
    t.keys.before_key = [&] {
        std::string rows;
        for (int r = 1; r <= 5; ++r) rows += t.display.reverse_row(r).substr(0, 1);
        reverse.push_back(rows);
    };
    t.keys.push({KEY_DOWN, KEY_ENTER, '4', KEY_CLEAR});
    // Running actions does not end rt_menu; only clear ends it here, with -1.
    EXPECT_EQ(rt_menu("Utilities", menu, kFontChoiceLarge), -1);
    EXPECT_EQ(action_runs, 2);
    ASSERT_EQ(reverse.size(), 4u);
    EXPECT_EQ(reverse[2], ".#...") << "shown again with the same selection";
    EXPECT_EQ(reverse[3], "...#.");
    EXPECT_EQ(t.display.screen(), "");

    // '5' picks Format, whose action is nullptr, so rt_menu returns -1 without running anything.
    t.keys.push('5'); // an item without an action leaves
    EXPECT_EQ(rt_menu("Utilities", menu, kFontChoiceLarge), -1);
    EXPECT_EQ(action_runs, 2);
}

TEST_F(ListTest, ActionMenuCentresItsTitle) {
    const RtMenuItem menu[kActionMenuItems] = {{"A", nullptr}, {"B", nullptr}, {"C", nullptr}, {"D", nullptr}, {"E", nullptr}};
    std::string title;
    t.keys.before_key = [&] { title = t.display.row(0); };
    t.keys.push(KEY_CLEAR);
    rt_menu("Utilities", menu, kFontChoiceMedium);
    // "Utilities" is 9 characters in 21 columns, so the 12 spare columns are split 6 left and 6
    // right.
    EXPECT_EQ(title, "      Utilities      ");
}

} // namespace
} // namespace formwick
