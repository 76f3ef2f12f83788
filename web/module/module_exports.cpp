// The functions the page calls (names start with fw_). Strings are UTF-8;
// a returned pointer stays valid until the next call of the same function.
#include "web/module/web_terminal.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

using formwick::web::WebTerminal;

namespace {

WebTerminal& terminal() {
    static WebTerminal instance;
    return instance;
}

std::string& last_text() {
    static std::string text;
    return text;
}

} // namespace

extern "C" {

// The definition's JSON text and the model (0 R58, 1 KTM3300): 0, or -1
// with the reason in fw_error().
EMSCRIPTEN_KEEPALIVE int fw_load(const char* json, int model) {
    std::string error;
    const auto m = model == 0 ? formwick::TerminalModel::R58 : formwick::TerminalModel::KTM3300;
    if (terminal().load(json, m, error)) return 0;
    last_text() = error;
    return -1;
}

EMSCRIPTEN_KEEPALIVE const char* fw_error() { return last_text().c_str(); }

EMSCRIPTEN_KEEPALIVE int fw_put_file(const char* name, const std::uint8_t* data, int size) {
    return size >= 0 && terminal().put_file(name, data, static_cast<std::size_t>(size)) ? 0 : -1;
}

// Called with {async: true}: returns when the application has ended, with
// 0, or -1 and the reason in fw_error().
EMSCRIPTEN_KEEPALIVE int fw_run() {
    last_text() = terminal().run();
    return last_text().empty() ? 0 : -1;
}

EMSCRIPTEN_KEEPALIVE void fw_restart() { terminal().restart(); }
EMSCRIPTEN_KEEPALIVE void fw_key(int code) { terminal().key(code); }
EMSCRIPTEN_KEEPALIVE int fw_alpha_mode() { return terminal().alpha_mode() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void fw_scan(const char* text) { terminal().scan(text); }
EMSCRIPTEN_KEEPALIVE int fw_waiting_for_input() { return terminal().waiting_for_input() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int fw_set_clock(int year, int month, int day, int hour, int minute, int second) {
    const bool inRange = month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && minute >= 0 && second >= 0 &&
                         hour < 256 && minute < 256 && second < 256;
    if (!inRange) return -1;
    const formwick::DateRecord date{year, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
    const formwick::TimeRecord time{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                                    static_cast<std::uint8_t>(second)};
    return terminal().set_clock(date, time) ? 0 : -1;
}

// 128 x 128 bytes, 1 for a dark pixel.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* fw_screen() { return terminal().screen().data(); }
EMSCRIPTEN_KEEPALIVE double fw_frame_count() { return static_cast<double>(terminal().frame_count()); }

EMSCRIPTEN_KEEPALIVE const char* fw_files() {
    last_text() = terminal().files_json();
    return last_text().c_str();
}

// The file's bytes in a buffer the caller frees with free(); null when the
// file cannot be read. Its size goes to *size.
EMSCRIPTEN_KEEPALIVE std::uint8_t* fw_read_file(const char* name, int* size) {
    std::vector<std::uint8_t> bytes;
    if (!terminal().read_file(name, bytes)) return nullptr;
    auto* copy = static_cast<std::uint8_t*>(std::malloc(bytes.size() + 1));
    if (!copy) return nullptr;
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    *size = static_cast<int>(bytes.size());
    return copy;
}

// The records of a data file of the definition as JSON (see
// WebTerminal::records_json); empty for any other file.
EMSCRIPTEN_KEEPALIVE const char* fw_records(const char* name) {
    last_text() = terminal().records_json(name);
    return last_text().c_str();
}

} // extern "C"
