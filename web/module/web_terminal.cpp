/*
 * Holds one simulated terminal for a browser page and runs the loaded definition in it, while the
 * page drives input through key, scan and set_clock. The constructor wires the host to the page's
 * audio and to BrowserYield. Each time the runtime gives up the processor, that yield calls
 * before_pause, which announces new frames and releases a scanned trigger. load must succeed
 * before run, since run starts the runtime on definition_. restart sets a flag and stops the
 * terminal, so run's loop starts again on the same RAM disk.
 */
#include "web/module/web_terminal.h"

#include "appfile/definition_json.h"
#include "collect/data_file_names.h"
#include "collect/record_reader.h"
#include "collect/records_table.h"
#include "collect/table_writer.h"
#include "model/messages.h"
#include "runtime/app/runtime_entry.h"
#include "simulator/core/display/screen.h"
#include "simulator/core/led/led_state.h"
#include "simulator/core/runner/run_start.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>

namespace formwick::web {

namespace {

constexpr const char* kRamDiskFolder = "/ramdisk";
constexpr HostClock::Millis kScanHoldMs = 1000;

// Creates /ramdisk and any parents, so the folder exists before files_ is constructed from it in
// the initializer list.
std::filesystem::path made_ramdisk_folder() {
    std::filesystem::create_directories(kRamDiskFolder);
    return kRamDiskFolder;
}

} // namespace

WebTerminal::WebTerminal()
    : files_(made_ramdisk_folder()), terminal_(ClockMode::virtual_time, &audio_), yield_([this] { before_pause(); }) {
    terminal_.set_page_yield(&yield_);
    options_.display = &display_;
    options_.files = &files_;
    // On each LED change the listener maps the LED's colour to RGB and passes it to the page.
    terminal_.led().set_listener([this] {
        const LedView view = terminal_.led().view();
        const LedRgb rgb = led_colour_rgb(view.colour);
        page_led(view.lit(), rgb.red, rgb.green, rgb.blue);
    });
}

bool WebTerminal::load(std::string_view json, TerminalModel model, std::string& error) {
    CollectingSink sink;
    CParameters definition;
    if (!definition_from_json(json, definition, sink)) {
        // When the sink collected nothing, a generic reason takes its place.
        error = sink.messages.empty() ? "the definition was refused" : sink.messages.front();
        return false;
    }
    // definition_ and the model change only on success; a refused text leaves the previous ones in
    // place.
    definition_ = std::move(definition);
    options_.model = model;
    return true;
}

bool WebTerminal::put_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const int handle = files_.open(name.c_str(), FILE_WRITE | FILE_CREATE | FILE_TRUNCATE);
    if (handle < 0) return false;
    // A short write counts as failure, but the handle is still closed; a failed close also fails
    // the call.
    const bool written = files_.write(handle, data, static_cast<long long>(size)) == static_cast<long long>(size);
    return files_.close(handle) == 0 && written;
}

std::string WebTerminal::run() {
    for (;;) {
        std::string failure;
        try {
            // start_run returns when the runtime ends or when restart() stops the terminal; an
            // exception becomes the failure text.
            start_run(terminal_, options_, &barcodes_, [this] { runtime_main(definition_); });
        } catch (const std::exception& e) {
            failure = std::string("the run failed: ") + e.what();
        }
        // A restart discards any failure of the stopped run and starts the definition again.
        if (restart_) {
            restart_ = false;
            continue;
        }
        // A last before_pause announces the final frame and releases a held trigger before run
        // returns.
        before_pause();
        return failure;
    }
}

void WebTerminal::restart() {
    restart_ = true;
    terminal_.stop();
}

void WebTerminal::key(int code) {
    terminal_.follow_page_time();
    terminal_.key_press(code);
}

void WebTerminal::scan(std::string text) {
    // Any unread barcode is dropped, so only the newest one is offered.
    barcodes_.withdraw();
    barcodes_.offer(std::move(text));
    terminal_.follow_page_time();
    // The trigger stays held for up to kScanHoldMs of terminal time: a scan at 4200 holds until
    // 5200, unless a read takes the barcode sooner.
    triggerHeldUntil_ = terminal_.clock().now() + kScanHoldMs;
    terminal_.set_trigger_held(true);
    terminal_.key_press(KEY_TRIGGER);
}

void WebTerminal::release_trigger_when_done() {
    if (triggerHeldUntil_ < 0) return;
    // The trigger stays down while the barcode is untaken and the hold has not run out; once
    // either ends, the trigger goes up and the barcode is withdrawn.
    if (!barcodes_.taken() && terminal_.clock().now() < triggerHeldUntil_) return;
    terminal_.set_trigger_held(false);
    barcodes_.withdraw();
    triggerHeldUntil_ = -1;
}

bool WebTerminal::set_clock(const DateRecord& date, const TimeRecord& time) {
    return terminal_.calendar().set_now(date, time);
}

// Called whenever the runtime gives the page the processor: a new frame is
// announced once, however often the runtime refreshed since the last one.
void WebTerminal::before_pause() {
    release_trigger_when_done();
    const std::uint64_t frames = display_.frame_count();
    // presented_ holds the last announced frame count, so several refreshes between pauses give a
    // single page_frame_ready.
    if (frames == presented_) return;
    presented_ = frames;
    page_frame_ready();
}

const std::vector<std::uint8_t>& WebTerminal::screen() {
    const Screen composed = compose_screen(display_);
    screen_.resize(composed.pixels.size());
    // Each pixel becomes 1 when dark and 0 otherwise. screen_ is reused, so the returned reference
    // shows the new contents after the next call.
    for (std::size_t i = 0; i < composed.pixels.size(); ++i) screen_[i] = composed.pixels[i] == kPixelDark ? 1 : 0;
    return screen_;
}

std::string WebTerminal::files_json() {
    nlohmann::json list = nlohmann::json::array();
    for (const RamDiskEntry& entry : files_.list())
        if (!entry.directory) list.push_back({{"name", entry.name}, {"size", entry.size}});
    return list.dump();
}

bool WebTerminal::read_file(const std::string& name, std::vector<std::uint8_t>& bytes) {
    const int handle = files_.open(name.c_str(), FILE_READ);
    if (handle < 0) return false;
    // Seeking to the end gives the size. A negative size or a failed rewind fails the read, and
    // the handle is closed on every path after open.
    const long long size = files_.seek(handle, 0, FILE_SEEK_END);
    bool ok = size >= 0 && files_.seek(handle, 0, FILE_SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        // A short read fails the call; bytes still holds the resized buffer.
        ok = files_.read(handle, bytes.data(), size) == size;
    }
    files_.close(handle);
    return ok;
}

std::string WebTerminal::records_json(const std::string& name) {
    const int index = data_file_index(definition_, name);
    std::vector<std::uint8_t> bytes;
    // A file that is not one of the definition's data files, or that cannot be read, gives an
    // empty string.
    if (index < 0 || !read_file(name, bytes)) return {};

    const RecordDecoder decoder(definition_, index);
    const TableWriter writer(TableOptions{}, records_table_columns(decoder));
    std::string csv;
    writer.header(csv);
    // The panel names the file above the table: its rows leave "file" out.
    // Its header shows the labels, as the CSV's does.
    nlohmann::json columns = nlohmann::json::array();
    for (const TableColumn& c : decoder.table_columns()) columns.push_back(c.label);
    // The JSON columns are the decoder's labels plus "Line", which holds each record's line
    // number; each CSV row gets the shown file name and that number as extra values.
    columns.push_back("Line");
    nlohmann::json rows = nlohmann::json::array();
    const std::string shown = record_text_utf8(name);
    CollectingSink misfits;
    const RecordsRead read = read_records_of(
        decoder, std::string(bytes.begin(), bytes.end()), shown,
        [&](const std::vector<std::string>& values, long long line) {
            const std::string number = std::to_string(line);
            writer.row(csv, values, {shown, number});
            nlohmann::json row = values;
            row.push_back(number);
            rows.push_back(std::move(row));
            // Returning true keeps the reader going to the next record.
            return true;
        },
        misfits);
    if (!read.readable) return {};
    // The replace handler writes replacement characters for invalid UTF-8 instead of throwing.
    return nlohmann::json{{"columns", columns}, {"rows", rows}, {"misfits", read.misfits}, {"csv", csv}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace formwick::web
