// Runtime screens on the simulated display and RAM disk, driven by key
// scripts through the headless runner and checked by reading the screen's
// text back.
#include "runtime/run/run_context.h"
#include "runtime/text/font.h"
#include "runtime/text/rt_printf.h"
#include "runtime/ui/communicate.h"
#include "runtime/ui/input_class.h"
#include "runtime/ui/input_editor.h"
#include "runtime/ui/list.h"
#include "runtime/ui/message.h"
#include "runtime/ui/utility_screens.h"
#include "simulator/core/display/screen.h"
#include "simulator/core/display/screen_reader.h"
#include "tests/support/temp_dir.h"
#include "simulator/core/ramdisk/ram_disk.h"
#include "simulator/core/runner/headless_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace formwick {
namespace {

namespace fs = std::filesystem;

// SCREEN prints the text read back in the font the test names.
class TextScreen final : public ScreenDump {
public:
    // Holds a reference, so the display has to outlive the dump; the fixture declares display
    // before screen.
    explicit TextScreen(CStatDisplay& display) : display_(display) {}
    // Each SCREEN step reads the composed display as text lines in built-in font `font` with
    // offset `offset`, then ends the dump with "--".
    std::string text_view() override {
        std::string out;
        for (const auto& line : read_screen_text(compose_screen(display_), FontView::builtin(font), offset))
            out += line + "\n";
        return out + "--\n";
    }
    // The same single reading as text_view, kept as a list of lines.
    std::vector<std::vector<std::string>> readings() override {
        return {read_screen_text(compose_screen(display_), FontView::builtin(font), offset)};
    }
    std::string pixel_view() override { return screen_text_art(compose_screen(display_)); }
    bool write_png(const std::string& path, std::string& error) override {
        return write_screen_png(compose_screen(display_), path, error);
    }
    // Built-in font 3 unless a test sets 2; the offset is 0 unless a test sets one.
    int font = 3;
    int offset = 0;

private:
    CStatDisplay& display_;
};

class HeadlessScreens : public ::testing::Test {
protected:
    // Plays `script` against `routine` in `run`, which a test may set up
    // beforehand; the printed screens are in `out`.
    void play(const std::string& script_text, const std::function<void()>& routine) {
        // A script that fails to parse stops the test through ASSERT before the routine runs.
        KeyScript script;
        CollectingSink sink;
        ASSERT_TRUE(parse_key_script(script_text, script, sink));
        // The RAM disk is backed by the test's temp folder, so files written by make_file are on
        // it.
        CRamDisk disk(folder);
        RunOptions options;
        options.run = &run;
        options.display = &display;
        options.files = &disk;
        options.screen = &screen;
        options.out = &out;
        options.outputDir = folder;
        // On failure, the first sink message, if there is one, is shown with the failed
        // expectation.
        HeadlessResult result = run_headless(script, routine, options, sink);
        EXPECT_TRUE(result.ok) << (sink.messages.empty() ? std::string() : sink.messages[0]);
    }
    void make_file(const std::string& name, std::size_t size) {
        // Writes size bytes of 'x', so the file has exactly that size on the disk.
        std::ofstream(folder / name, std::ios::binary) << std::string(size, 'x');
    }

    // Members initialise in declaration order, so tmp exists before folder reads its path.
    formwick::testing::TempDir tmp{"formwick-ui"};
    const fs::path folder = tmp.path();
    CStatDisplay display;
    TextScreen screen{display};
    std::ostringstream out;
    RunContext run;
};

// The four keys before the first SCREEN leave the box open; UP then answers 1 and closes it, and
// the second dump shows the text under the box again.
TEST_F(HeadlessScreens, YesNoBoxIgnoresOtherKeysAndRestoresTheScreen) {
    int answer = -1;
    run.presentation.messageFontType = kFontChoiceLarge;
    play("1\nENTER\nCLR\nTRIGGER\nSCREEN\nUP\nSCREEN\n", [&] {
        rt_select_font(kFontChoiceLarge);
        rt_printf("Under the box");
        answer = rt_message("Delete it?", MSG_WARNING | MSG_YES_NO);
        // Keeps the routine waiting on keys so the rest of the script, including the final SCREEN,
        // can still run.
        for (;;) key_get();
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(out.str(),
              "    Warning\n"
              "\n"
              "Delete it?\n"
              "\n\n\n\n"
              "Yes     ?     No\n" // the divider inverts the middle cell
              "--\n"
              "Under the box\n\n\n\n\n\n\n\n"
              "--\n");
    // The box's saved-screen file in the output folder must be gone once the box closes.
    EXPECT_FALSE(fs::exists(folder / "~~DISP~.TMP"));
}

// Nine DOWN presses page the list to items 7 to 12 and ENTER returns 9.
TEST_F(HeadlessScreens, TwelveItemListPagesToItemsSevenToTwelve) {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("Item " + std::to_string(i));
    std::vector<RtMenuItem> items;
    // The c_str pointers stay valid because names does not change after this loop.
    for (const auto& n : names) items.push_back({n.c_str(), nullptr});
    int chosen = -2;
    play("DOWN x9\nSCREEN\nENTER\n", [&] {
        rt_select_font(kFontChoiceLarge);
        chosen = rt_list("Items", items.data(), 12);
        for (;;) key_get();
    });
    EXPECT_EQ(chosen, 9);
    // Compares only the first dump, up to its "--".
    EXPECT_EQ(out.str().substr(0, out.str().find("--")),
              "Items\n 7 Item 7\n 8 Item 8\n 9 Item 9\n10 Item 10\n11 Item 11\n12 Item 12\n"
              "????????????????\n"); // the picture bar
}

// With lockUtilities set the menu first asks for the password: typing 4 and 2 shows two asterisks,
// and ENTER opens the menu.
TEST_F(HeadlessScreens, LockedUtilitiesOpenWithThePassword) {
    CParamStartup startup;
    startup.lockUtilities = 1;
    // Copies "42" into the startup record's fixed password field.
    set_text_bytes(startup.password, "42");
    run.presentation.startup = &startup;
    play("4\n2\nSCREEN\nENTER\nSCREEN\nCLR\n", [&] {
        utilities_menu();
        for (;;) key_get();
    });
    const std::string s = out.str();
    EXPECT_NE(s.find("Enter password\n\n  **\n"), std::string::npos) << s;
    EXPECT_NE(s.find("   Utilities\n1 Version\n2 Time & date\n3 Power & memory\n4 Browse\n5 Format\n"),
              std::string::npos)
        << s;
}

TEST_F(HeadlessScreens, BrowseShowsSizesFromTheRamDisk) {
    make_file("Big.txt", 1572864);
    run.presentation.boxFontType = kFontChoiceLarge;
    // The dump is read in built-in font 2 here instead of the default 3.
    screen.font = 2;
    play("SCREEN\nCLR\n", [&] {
        rt_browse();
        for (;;) key_get();
    });
    EXPECT_NE(out.str().find("\nBig.txt\n1.51 MB\n"), std::string::npos) << out.str();
}

TEST_F(HeadlessScreens, TimeAndDateRefusesAThreeOnTheFirstHourDigit) {
    screen.offset = 8;
    // Terminal time starts at 08:00:00.
    play("3\nTRIGGER\nSCREEN\nCLR\nDOWN\n", [&] {
        rt_time_and_date();
        for (;;) key_get();
    });
    // The 3 was refused; the trigger raised the first hour digit from 0 to 1.
    EXPECT_NE(out.str().find("\n    18:00:00\n\n   2025/01/01\n"), std::string::npos) << out.str();
}

// The same screen as in communicate_test, checked as the whole dump: blank rows and the picture
// bar down to "--".
TEST_F(HeadlessScreens, CommunicateWithoutDataFilesOffersOnlyReceive) {
    CParamStartup startup;
    startup.protocol = 1;
    // Only record 1 is defined, and the temp folder holds no file, so no data file is present.
    std::array<CParamData, 3> data{CParamData(1), CParamData(2), CParamData(3)};
    data[0].fieldCount = 2;
    run.presentation.startup = &startup;
    run.presentation.dataFiles = data.data();
    play("SCREEN\nCLR\n", [&] {
        communicate_menu();
        for (;;) key_get();
    });
    EXPECT_EQ(out.str(), "Ryvo\n1 Receive\n\n\n\n\n\n????????????????\n--\n");
}

// With two decimals and maximum 6, the typed '5' is a third decimal and replaces the 4, so
// "12.345" becomes "12.35".
TEST_F(HeadlessScreens, RealFieldTypedOnTheKeypad) {
    char buffer[kFieldMaxChars + 1] = {};
    int result = 0;
    play("12.345\nENTER\n", [&] {
        rt_select_font(kFontChoiceLarge);
        // Width 10 on row 1, minimum 0, maximum 6, keypad only, no mark, from column 0.
        result = rt_edit_field(10, 1, buffer, 0, 6, SOURCE_KEYPAD, INPUT_REAL2, "", 0);
        for (;;) key_get();
    });
    EXPECT_EQ(result, EDIT_ACCEPTED_KEY);
    EXPECT_STREQ(buffer, "12.35");
}

} // namespace
} // namespace formwick
