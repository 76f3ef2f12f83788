/*
 * Maps browser key names to terminal key codes through a fixed name table, handles single digits
 * and letters by rule, and supplies a help table for front ends.
 */
#include "simulator/core/keys/pc_keyboard.h"

#include "runtime/services/keys.h"

namespace formwick {

namespace {

constexpr PcKeyName kPcKeyNames[] = {
    {"Enter", KEY_ENTER},  {"Backspace", KEY_BS}, {"Escape", KEY_CLEAR}, {"ArrowUp", KEY_UP},
    {"ArrowDown", KEY_DOWN}, {"F1", KEY_F1},      {"F2", KEY_F2},         {"F3", KEY_F3},
    {"F4", KEY_F4},        {" ", KEY_TRIGGER},    {".", '.'},
};

constexpr PcKeyHelp kHelp[] = {
    {"0-9 and .", "digit and point keys"},
    {"Enter", "ENTER"},
    {"Backspace", "BS"},
    {"Escape", "CLEAR"},
    {"Up, Down", "UP, DOWN"},
    {"F1-F4", "F1-F4"},
    {"Space (held)", "scan trigger", KEY_TRIGGER},
    {"a-z, A-Z", "the letter, in text fields"},
};

} // namespace

std::span<const PcKeyName> pc_key_names() { return kPcKeyNames; }

// Named keys are tried first, so " " gives the trigger; a single digit is returned as its own
// code, a single letter with the letter flag set, and anything else keeps code -1.
PcKey pc_key(std::string_view name) {
    for (const PcKeyName& key : kPcKeyNames)
        if (name == key.name) return {key.code};
    if (name.size() != 1) return {};
    const char c = name[0];
    if (c >= '0' && c <= '9') return {c};
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return {c, true};
    return {};
}

std::span<const PcKeyHelp> pc_keyboard_help() { return kHelp; }

} // namespace formwick
