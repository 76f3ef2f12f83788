/*
 * Edits a single input field. rt_edit_field builds a Field from its arguments, then loops: it
 * draws, optionally tries the barcode reader, and feeds keys one at a time to keypad_key.
 * keypad_key dispatches to the helpers that add a character, toggle the minus sign, erase, or
 * accept the value after normalising it. The replace flag makes the first key replace an initial
 * value instead of appending to it. finish copies the text back into the caller's buffer, cut at
 * maximum bytes, and hides the cursor.
 */
#include "runtime/ui/input_editor.h"

#include "runtime/run/terminal_calls.h"
#include "runtime/text/format.h"
#include "runtime/text/rt_printf.h"
#include "runtime/ui/barcode_read.h"
#include "runtime/ui/input_class.h"
#include "runtime/ui/message.h"
#include "runtime/ui/texts.h"

#include <cstring>
#include <string>
#include <string_view>

namespace formwick {

namespace {

// The editing state: maximum bounds text.size() in bytes, while minimum, width and the drawing
// position are counted in characters or columns.
struct Field {
    std::string text;
    bool replace = false; // the first key replaces the initial value
    int cls = 0;
    int minimum = 0;
    int maximum = 0;
    int width = 0;
    int line = 0;
    int start = 0;
    bool masked = false;
    std::string mark; // one UTF-8 character, or empty
    std::string refused; // characters the value may not hold
};

bool holds_refused(const Field& f, std::string_view text) {
    return !f.refused.empty() && text.find_first_of(f.refused) != std::string_view::npos;
}

// Length in characters rather than bytes, so multi-byte UTF-8 counts once.
int length(const std::string& s) { return rt_text_length(s.c_str()); }

// True for a Real whose point is followed by at least the class's number of decimals; for example
// "3.14" with 2 decimals gives true, and draw then parks the cursor on the last digit.
bool has_all_decimals(const Field& f) {
    if (!input_is_real(f.cls)) return false;
    std::size_t point = f.text.find('.');
    return point != std::string::npos &&
           static_cast<int>(f.text.size() - point - 1) >= input_decimals(f.cls);
}

// Shows the text (or its last `width` characters), then blanks or the input
// mark to the end of the field, and places the underline cursor.
void draw(const Field& f) {
    // When the text is longer than the field, only its tail is shown; for example 12 characters in
    // width 8 skip the first 4 whole UTF-8 characters.
    const int n = length(f.text);
    std::string shown;
    if (f.masked) {
        shown.assign(static_cast<std::size_t>(n < f.width ? n : f.width), '*');
    } else if (n <= f.width) {
        shown = f.text;
    } else {
        const std::size_t skip = utf8_prefix_bytes(f.text.c_str(), f.text.size(), static_cast<std::size_t>(n - f.width));
        shown = f.text.substr(skip);
    }
    std::string rest;
    for (int i = n; i < f.width; ++i) rest += f.mark.empty() ? std::string(" ") : f.mark;
    rt_goto(f.start, f.line);
    rt_printf("%S%S", shown.c_str(), rest.c_str());

    DisplayState& d = display_state();
    // The cursor sits after the text. In replace mode it sits at the start. When the field is full
    // or all decimals are typed, it sits on the last character, because that is the character the
    // next key overwrites.
    int column = f.start + (n < f.width ? n : f.width);
    if (f.replace) column = f.start;
    else if (n >= f.width || has_all_decimals(f)) column = f.start + (n < f.width ? n : f.width) - 1;
    if (column < f.start) column = f.start;
    d.cursorColumn = column;
    d.cursorRow = f.line;
    d.cursorMode = 1;
    display_refresh();
}

void refuse_character() { rt_message(rt_text(MSG_WRONG_DATA_TYPE), MSG_INFORMATION); }

// For a Real, the integer part must leave room for the point and every decimal. For example, with
// maximum 6 and 2 decimals, "12" may grow to "123", but a fourth integer digit is refused because
// 3+1+1+2 exceeds 6.
void take_real_character(Field& f, int key) {
    const int decimals = input_decimals(f.cls);
    const std::size_t point = f.text.find('.');
    if (key == '.') {
        if (f.replace) {
            f.text = ".";
            f.replace = false;
        } else if (point == std::string::npos && static_cast<int>(f.text.size()) < f.maximum) {
            f.text += '.';
        } else {
            refuse_character();
        }
        return;
    }
    if (key < '0' || key > '9') {
        refuse_character();
        return;
    }
    if (f.replace) {
        f.text = std::string(1, static_cast<char>(key));
        f.replace = false;
    } else if (point == std::string::npos) {
        // Room must stay for the point and every decimal.
        if (static_cast<int>(f.text.size()) + 1 + 1 + decimals > f.maximum) refuse_character();
        else f.text += static_cast<char>(key);
    } else if (static_cast<int>(f.text.size() - point - 1) < decimals) {
        f.text += static_cast<char>(key);
    } else {
        // Once every decimal is typed, a further digit replaces the last one.
        f.text.back() = static_cast<char>(key);
    }
}

void take_character(Field& f, int key) {
    if (input_is_real(f.cls)) {
        take_real_character(f, key);
        return;
    }
    // A character must both fit the input class and not appear in the refused list.
    if (!input_key_fits(key, f.cls) || f.refused.find(static_cast<char>(key)) != std::string::npos) {
        refuse_character();
        return;
    }
    const char c = static_cast<char>(key);
    if (f.replace) {
        f.text = std::string(1, c);
        f.replace = false;
    } else if (static_cast<int>(f.text.size()) < f.maximum) {
        f.text += c;
    } else if (!f.text.empty()) {
        f.text.back() = c;
    }
}

// Toggles a leading minus sign. For a Real, the sign counts against the integer room: with maximum
// 6 and 2 decimals the room is 3, so "12" becomes "-12" but "123" gets no sign.
void take_minus(Field& f) {
    if (f.replace) {
        f.text = "-";
        f.replace = false;
        return;
    }
    if (!f.text.empty() && f.text[0] == '-') {
        f.text.erase(0, 1);
        return;
    }
    const int room = input_is_real(f.cls) ? f.maximum - input_decimals(f.cls) - 1 : f.maximum;
    if (static_cast<int>(f.text.size()) < room) f.text.insert(0, 1, '-');
}

// In replace mode, backspace clears the whole initial value rather than one character.
void erase_last(Field& f) {
    if (f.replace) f.text.clear();
    else if (!f.text.empty()) {
        // Whole UTF-8 characters (a barcode may have left some).
        std::size_t at = f.text.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(f.text[at]) & 0xC0) == 0x80) --at;
        f.text.erase(at);
    }
    f.replace = false;
}

// The buffer receives at most maximum bytes plus the terminator; the cursor is switched off before
// returning.
int finish(Field& f, char* buffer, int result) {
    // The buffer holds maximum + 1 bytes: never more is written.
    const std::size_t n = f.text.size() < static_cast<std::size_t>(f.maximum) ? f.text.size()
                                                                             : static_cast<std::size_t>(f.maximum);
    std::memcpy(buffer, f.text.data(), n);
    buffer[n] = '\0';
    display_state().cursorMode = 0;
    display_refresh();
    return result;
}

enum class KeypadStep { Continue, Restart, Done };

// One key of the keypad step; on Done `result` is the editor's result.
KeypadStep keypad_key(Field& f, int key, bool reader, int& result) {
    switch (key) {
    case KEY_DOWN:
    case KEY_ENTER:
    case KEY_DOWN_ALPHA:
        // The minimum is checked in characters on the raw text, before normalising.
        if (length(f.text) < f.minimum) {
            rt_message(rt_text(MSG_DATA_TOO_SHORT), MSG_INFORMATION);
            return KeypadStep::Continue;
        }
    {
        // A Real grows when normalised ("." becomes "0.00"): what would no
        // longer fit the field is refused rather than cut.
        std::string value = input_normalise(f.text, f.cls);
        if (static_cast<int>(value.size()) > f.maximum || holds_refused(f, value)) {
            refuse_character();
            return KeypadStep::Continue;
        }
        f.text = value;
        f.replace = false;
        draw(f);
        result = EDIT_ACCEPTED_KEY;
        return KeypadStep::Done;
    }
    case KEY_UP:
    case KEY_UP_ALPHA:
        result = key;
        return KeypadStep::Done;
    case KEY_CLEAR:
        key_flush();
        result = key;
        return KeypadStep::Done;
    case KEY_TRIGGER:
        // The trigger goes back to the reader only when a reader is among the sources; otherwise
        // it is ignored.
        return reader ? KeypadStep::Restart : KeypadStep::Continue;
    case KEY_BS:
        erase_last(f);
        return KeypadStep::Continue;
    default:
        break;
    }
    // A minus sign toggles the sign only for classes with INPUT_MINUS; otherwise it is treated
    // like any other printable character.
    if (key == '-' && (f.cls & INPUT_MINUS)) take_minus(f);
    else if (key >= 32 && key <= 126) take_character(f, key);
    else rt_error_beep(); // the terminal's other keys are no characters
    return KeypadStep::Continue;
}

} // namespace

int rt_edit_field(int width, int line, char* buffer, int minimum, int maximum, int source, int flags,
                  const char* mark, int start_column, const char* refused) {
    Field f;
    f.refused = refused ? refused : "";
    f.cls = flags & INPUT_CLASS_MASK;
    // The maximum is clamped to 0..kFieldMaxChars, and the width never exceeds it.
    f.maximum = maximum < 0 ? 0 : maximum > kFieldMaxChars ? kFieldMaxChars : maximum;
    f.minimum = minimum;
    f.width = width < f.maximum ? width : f.maximum;
    f.line = line;
    f.start = start_column;
    f.masked = (flags & EDIT_MASKED) != 0;
    // Only the first UTF-8 character of the mark is kept.
    if ((flags & EDIT_INPUT_MARK) && mark != nullptr && mark[0] != '\0')
        f.mark.assign(mark, utf8_prefix_bytes(mark, std::strlen(mark), 1));
    // The initial value is used only with EDIT_INITIAL and a non-empty buffer. It is cut at
    // maximum bytes, and its first key replaces it.
    if ((flags & EDIT_INITIAL) && buffer[0] != '\0') {
        f.text.assign(buffer, strnlen(buffer, static_cast<std::size_t>(f.maximum)));
        f.replace = true;
    }

    // SOURCE_BOTH sets both flags, SOURCE_READER only reader, and SOURCE_KEYPAD only keypad.
    const bool reader = source != SOURCE_KEYPAD;
    const bool keypad = source != SOURCE_READER;
    for (;;) {
        draw(f);
        if (reader) {
            char code[kFieldMaxChars + 1] = {};
            // A return of 0 is taken as a code read; the code is normalised and accepted at once,
            // without the minimum or length checks of the keypad path.
            if (rt_read_barcode(code, f.maximum, f.cls, f.refused.c_str()) == 0) {
                f.text = input_normalise(code, f.cls);
                f.replace = false;
                draw(f);
                return finish(f, buffer, EDIT_ACCEPTED_READER);
            }
            // Otherwise one key is read here: up and clear end the edit, a reader-only field beeps
            // on any other key, and a field with a keypad pushes the key back for the keypad loop.
            const int key = key_get();
            if (key == KEY_UP || key == KEY_UP_ALPHA) return finish(f, buffer, key);
            if (key == KEY_CLEAR) {
                key_flush();
                return finish(f, buffer, key);
            }
            if (!keypad) {
                rt_error_beep();
                continue;
            }
            key_unget(key);
        }
        // Keys are handled until one ends the edit or the trigger restarts the reader in the outer
        // loop.
        for (;;) {
            int result = 0;
            const KeypadStep step = keypad_key(f, key_get(), reader, result);
            if (step == KeypadStep::Done) return finish(f, buffer, result);
            if (step == KeypadStep::Restart) break;
            draw(f);
        }
    }
}

} // namespace formwick
