/*
 * Turns the host's input events into key script lines. Typed characters, a run of one repeated
 * key, and a trigger press are held back until a different event flushes them, one line each, in
 * input order. Every public method takes the mutex, and those that read or add lines flush first.
 * script() puts a header built from the RecordingStart, DEFINITION and FILE entries before the
 * lines.
 */
#include "simulator/core/runner/key_script_recorder.h"

#include "runtime/services/keys.h"
#include "simulator/core/keys/key_names.h"
#include "simulator/core/runner/script_quote.h"

#include <cctype>
#include <cstdio>

namespace formwick {

namespace {

bool digit_or_point(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

// A line that types `text`: a digit line where the player takes one, else TYPE.
std::string typing_line(const std::string& text) {
    bool digits = true;
    for (char c : text) digits = digits && digit_or_point(c);
    // Two or more digits and points make a digit line ("12.50"). A lone point becomes the POINT
    // key, and a lone digit such as "7" becomes its key.
    if (digits && text.size() >= 2) return text;
    if (text == ".") return "POINT";
    if (digits) return text; // one digit: its key
    return "TYPE " + quote_script_text(text);
}

// Milliseconds as seconds, rounded up to the tenth: "5", "5.1".
std::string seconds_up(HostClock::Millis ms) {
    // Adding 99 rounds up to the next tenth, and a negative time counts as zero: 5050 ms gives 51
    // tenths, written "5.1", while 5000 ms gives "5".
    const long long tenths = (std::max<HostClock::Millis>(ms, 0) + 99) / 100;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10) text += "." + std::to_string(tenths % 10);
    return text;
}

} // namespace

KeyScriptRecorder::KeyScriptRecorder(RecordingStart start)
    : start_(std::move(start)), alpha_(start_.alpha), scriptAlpha_(start_.alpha) {}

void KeyScriptRecorder::key_sent(int code) {
    std::lock_guard lock(mutex_);
    // Codes below 128 are characters: the digit and point keys, and letters
    // of the PC keyboard.
    if (code > 0 && code < 128) {
        typed(static_cast<char>(code));
        return;
    }
    // The trigger is held until barcode_entered: a barcode replaces it with a SCAN line, and any
    // other event flushes it as TRIGGER.
    if (code == KEY_TRIGGER) {
        flush();
        trigger_ = true;
        return;
    }
    if (!key_name(code)) return;
    // Repeats of the same key in the same alpha mode grow one line, up to 1000 presses, after
    // which a new run starts.
    if (press_.count > 0 && press_.code == code && press_.alpha == alpha_ && press_.count < 1000) {
        ++press_.count;
        return;
    }
    flush();
    press_ = Press{code, 1, alpha_};
}

void KeyScriptRecorder::letter_committed(int letter) {
    std::lock_guard lock(mutex_);
    if (letter > 0 && letter < 256) typed(static_cast<char>(letter));
}

void KeyScriptRecorder::alpha_changed(bool on) {
    std::lock_guard lock(mutex_);
    alpha_ = on;
}

void KeyScriptRecorder::barcode_entered(const std::optional<std::string>& text) {
    std::lock_guard lock(mutex_);
    if (!text || text->empty()) {
        // Clearing the flag without flushing drops the press, so a cancelled entry leaves no line.
        trigger_ = false; // the entry was cancelled: the trigger did nothing
        return;
    }
    trigger_ = false;
    flush();
    put("SCAN " + quote_script_text(*text));
}

void KeyScriptRecorder::timed_out(HostClock::Millis started, HostClock::Millis at) {
    std::lock_guard lock(mutex_);
    flush();
    // When the last line is not a WAIT, the new WAIT is timed from this time-out's start. Any
    // put(), including one made by the flush above, ends the run. For example, time-outs from 1000
    // to 3000 and then 3000 to 5050 give WAIT 4.1.
    if (!waiting_) {
        waitStart_ = started;
        put("");
        waiting_ = true;
    }
    lines_.back() = "WAIT " + seconds_up(at - waitStart_);
}

void KeyScriptRecorder::add_lines(const std::vector<std::string>& lines) {
    std::lock_guard lock(mutex_);
    flush();
    for (const std::string& line : lines) put(line);
}

void KeyScriptRecorder::set_files(std::vector<std::string> paths) {
    std::lock_guard lock(mutex_);
    files_ = std::move(paths);
}

std::size_t KeyScriptRecorder::line_count() {
    std::lock_guard lock(mutex_);
    flush();
    return lines_.size();
}

void KeyScriptRecorder::set_definition(std::string path) {
    std::lock_guard lock(mutex_);
    definitionLine_ = std::move(path);
}

std::string KeyScriptRecorder::script(const std::string& name) {
    std::lock_guard lock(mutex_);
    flush();
    char when[64];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", start_.date.year, start_.date.month,
                  start_.date.day, start_.time.hour, start_.time.minute, start_.time.second);
    // The header keeps only the first 16 characters of the timestamp, dropping the seconds that
    // the CLOCK line keeps.
    std::string out = "# A test of " + (start_.definition.empty() ? std::string("the application") : start_.definition) +
                      " on the " + model_name(start_.model) + ", recorded " + std::string(when, 16) + ".\n";
    out += "# Replay: formwick-cli run " + (start_.definition.empty() ? std::string("DEFINITION") : start_.definition) +
           " --script " + name + " --model " + model_name(start_.model) + "\n";
    if (!definitionLine_.empty()) out += "DEFINITION " + quote_script_text(definitionLine_) + "\n";
    out += "MODEL " + std::string(model_name(start_.model)) + "\n";
    out += "CLOCK " + std::string(when) + "\n";
    for (const std::string& path : files_) out += "FILE " + quote_script_text(path) + "\n";
    if (start_.alpha) out += "ALPHA ON\n";
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

void KeyScriptRecorder::typed(char c) {
    // A pending key run or trigger is written first, so the script keeps the order the input came
    // in.
    if (press_.count > 0 || trigger_) flush();
    typed_ += c;
}

void KeyScriptRecorder::flush() {
    if (!typed_.empty()) {
        put(typing_line(typed_));
        typed_.clear();
    }
    if (press_.count > 0) {
        // An ALPHA line goes before the key only when the mode recorded for the run differs from
        // what the script last set.
        put_alpha(press_.alpha);
        std::string line = key_name(press_.code);
        if (press_.count > 1) line += " x" + std::to_string(press_.count);
        put(line);
        press_ = Press{};
    }
    if (trigger_) {
        put("TRIGGER");
        trigger_ = false;
    }
}

void KeyScriptRecorder::put_alpha(bool on) {
    if (on == scriptAlpha_) return;
    put(on ? "ALPHA ON" : "ALPHA OFF");
    scriptAlpha_ = on;
}

void KeyScriptRecorder::put(std::string line) {
    lines_.push_back(std::move(line));
    waiting_ = false;
}

} // namespace formwick
