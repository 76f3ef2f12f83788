// How the PC keyboard drives the terminal, for every front end (the window
// and the web page). Keys are named as the browser names them
// (KeyboardEvent.key); the window turns its toolkit's keys into these names.
//
//   0-9 .          the digit and point keys (multi-tap letters in alpha mode)
//   Enter          ENTER            Backspace   BS
//   Escape         CLEAR            Up / Down   UP / DOWN
//   F1..F4         F1..F4 (F4 on the KTM3300 only)
//   Space (held)   the scan trigger
//   a-z, A-Z       the letter itself, for alpha fields
#pragma once

#include <span>
#include <string_view>

namespace formwick {

struct PcKey {
    int code = -1;       // the terminal's key code, -1 for none
    bool letter = false; // a letter typed directly, not a key of the face
};

// The named keys, for front ends that list the mapping.
struct PcKeyName {
    const char* name;
    int code;
};
std::span<const PcKeyName> pc_key_names();

// The key for a PC key's name: a named key, a digit, the point, or a single
// letter; code -1 for any other.
PcKey pc_key(std::string_view name);

// One line per key group: the PC keys, a tab, what they do on the terminal.
struct PcKeyHelp {
    const char* keys;
    const char* does;
    int code = -1; // the one terminal key the line is about, else -1
};
std::span<const PcKeyHelp> pc_keyboard_help();

} // namespace formwick
