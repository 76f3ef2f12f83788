// The terminal in a browser page: one simulated terminal (display, RAM disk,
// host on a clock that follows the page's time) running one definition on
// the page's only thread. The page drives it through the functions of
// module_exports.cpp.
#pragma once

#include "model/parameters.h"
#include "simulator/core/display/stat_display.h"
#include "simulator/core/host/terminal_host.h"
#include "simulator/core/ramdisk/ram_disk.h"
#include "simulator/core/runner/run_options.h"
#include "simulator/core/runner/script_barcodes.h"
#include "web/module/page_bridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace formwick::web {

class WebTerminal {
public:
    WebTerminal();

    // The definition (its JSON text) and the model it runs on; false, with
    // the reason in `error`, when the text is refused.
    bool load(std::string_view json, TerminalModel model, std::string& error);
    // A file put onto the RAM disk (before the run, or between runs).
    bool put_file(const std::string& name, const std::uint8_t* data, std::size_t size);
    // Runs the definition until it ends; a restart starts it again on the
    // same RAM disk. Suspends at every wait (the page has the processor).
    // Empty, or why the run failed.
    std::string run();
    void restart();

    void key(int code);
    bool alpha_mode() const { return terminal_.alpha_mode(); }
    // The barcode for the next read, with the trigger held until a read
    // takes it or a second has passed.
    void scan(std::string text);
    bool set_clock(const DateRecord& date, const TimeRecord& time);
    bool waiting_for_input() const { return terminal_.waiting_for_input(); }

    // The composed screen, one byte per pixel, 1 dark, top row first.
    const std::vector<std::uint8_t>& screen();
    std::uint64_t frame_count() const { return display_.frame_count(); }
    // The RAM disk's files as a JSON array of {"name", "size"}.
    std::string files_json();
    bool read_file(const std::string& name, std::vector<std::uint8_t>& bytes);
    // For a file that is one of the definition's data files (its name in
    // any case): its records as JSON {"columns", "rows", "misfits", "csv"},
    // the table as `formwick-cli records` writes it in "csv". Empty for
    // any other file or one that cannot be read.
    std::string records_json(const std::string& name);

private:
    void before_pause();
    void release_trigger_when_done();

    CStatDisplay display_;
    CRamDisk files_;
    BrowserAudio audio_;
    CTerminal terminal_;
    BrowserYield yield_;
    ScriptBarcodes barcodes_;
    CParameters definition_;
    RunOptions options_; // the model, the display and the RAM disk of every run
    std::uint64_t presented_ = 0;
    bool restart_ = false;
    HostClock::Millis triggerHeldUntil_ = -1; // -1: the trigger is up
    std::vector<std::uint8_t> screen_;
};

} // namespace formwick::web
