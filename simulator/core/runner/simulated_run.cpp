/*
 * Sets up a full simulated terminal for one headless run. It makes the RAM disk folder, fills the
 * RAM disk, and points a copy of the options at a local display, screen and RAM disk. The screen
 * is handed to atEnd before these locals go away.
 */
#include "simulator/core/runner/simulated_run.h"

#include "simulator/core/display/stat_display.h"
#include "simulator/core/ramdisk/ram_disk.h"
#include "simulator/core/runner/ramdisk_copy.h"
#include "simulator/core/runner/stat_display_screen.h"

#include <system_error>

namespace formwick {

HeadlessResult run_simulated(const KeyScript& script, const std::function<void()>& routine,
                             const RunOptions& options, MessageSink& sink) {
    std::error_code ec;
    std::filesystem::create_directories(options.ramdisk, ec);
    // Checking afterwards also catches a path that already exists as a plain file.
    if (ec || !std::filesystem::is_directory(options.ramdisk)) {
        sink.error("cannot make the RAM disk folder " + options.ramdisk.string() +
                   (ec ? ": " + ec.message() : std::string()));
        return {};
    }
    CStatDisplay display;
    StatDisplayScreen screen(display);
    CRamDisk files(options.ramdisk);
    // The script's FILE lines are copied first and the host files second. Any copy that fails ends
    // the run with an empty result.
    if (!copy_onto_ramdisk(files, script_files(script), sink) || !copy_onto_ramdisk(files, options.hostFiles, sink))
        return {};

    RunOptions simulated = options;
    simulated.display = &display;
    simulated.files = &files;
    simulated.screen = &screen;
    const HeadlessResult result = run_headless(script, routine, simulated, sink);
    // Called whether the run passed or failed, while `screen` is still alive.
    if (options.atEnd) options.atEnd(screen);
    return result;
}

} // namespace formwick
