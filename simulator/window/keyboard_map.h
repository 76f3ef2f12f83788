// How the PC keyboard drives the terminal.
//
//   0-9 .          the digit and point keys (multi-tap letters in alpha mode)
//   Enter          ENTER            Backspace   BS
//   Escape         CLEAR            Up / Down   UP / DOWN
//   F1..F4         F1..F4 (F4 on the KTM3300 only)
//   Space (held)   the scan trigger, held as long as the space bar
//   a-z, A-Z       the letter itself, for alpha fields
#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace formwick {

struct KeyboardKey {
    int code = -1;       // the terminal's key code, -1 for none
    bool letter = false; // a letter typed directly, not a key of the face
};

KeyboardKey keyboard_key(int qt_key, const QString& text);

// A titled group of (keys, what they do) lines of a tooltip.
struct HelpSection {
    QString title;
    std::vector<std::pair<QString, QString>> rows;
};

// The mapping above, line by line.
HelpSection keyboard_help_section();
// The sections as one rich-text table, so the keys and their meanings stand
// in two columns that line up.
QString help_tooltip(const std::vector<HelpSection>& sections);
// The window's tooltip: the mapping above alone.
QString keyboard_help();

} // namespace formwick
