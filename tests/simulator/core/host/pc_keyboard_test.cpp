// The PC keyboard's mapping that the window and the web page share.
#include "simulator/core/keys/pc_keyboard.h"

#include "runtime/services/keys.h"

#include <gtest/gtest.h>

namespace formwick::test {
namespace {

TEST(HostPcKeyboard, NamesDigitsAndLettersMapToTheTerminalsKeys) {
    const struct {
        const char* name;
        int code;
        bool letter;
    } cases[] = {
        {"Enter", KEY_ENTER, false}, {"Escape", KEY_CLEAR, false}, {"Backspace", KEY_BS, false},
        {"ArrowUp", KEY_UP, false},  {"F4", KEY_F4, false},        {" ", KEY_TRIGGER, false},
        {".", '.', false},           {"7", '7', false},            {"q", 'q', true},
        {"Z", 'Z', true},            {"+", -1, false},             {"F5", -1, false},
        {"", -1, false},             {"\xc3\xa4", -1, false},      {"ArrowLeft", -1, false},
    };
    for (const auto& c : cases) {
        const PcKey key = pc_key(c.name);
        EXPECT_EQ(key.code, c.code) << '"' << c.name << '"';
        EXPECT_EQ(key.letter, c.letter) << '"' << c.name << '"';
    }
}

TEST(HostPcKeyboard, TheHelpMarksTheTriggerLineOnce) {
    // The help lists groups; the trigger line is marked for front ends that
    // trigger otherwise than by holding a key.
    int triggerLines = 0;
    for (const PcKeyHelp& line : pc_keyboard_help()) triggerLines += line.code == KEY_TRIGGER;
    EXPECT_EQ(triggerLines, 1);
}

} // namespace
} // namespace formwick::test
