// The one set of options of a headless run, however it is started: on a
// complete simulated terminal over a RAM disk folder (run_simulated), on
// services the caller hands in (run_headless), and for the key-script
// player inside both (ScriptExecutor). Each level reads the fields it needs
// and fills in the ones it makes itself: run_simulated sets the display,
// the files and the screen of the terminal it builds; the window's session
// and the web terminal read the model and bring their own terminal. Every
// one of them starts the run through start_run (run_start.h).
#pragma once

#include "simulator/core/beeper/audio_output.h"
#include "simulator/core/host/input_listener.h"
#include "simulator/core/keys/key_list.h"
#include "simulator/core/runner/expectation_probe.h"
#include "simulator/core/runner/expectation_rewrites.h"
#include "simulator/core/runner/screen_dump.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace formwick {

class RunContext;
class DisplayService;
class FileService;

struct RunOptions {
    // ---- the terminal
    TerminalModel model = TerminalModel::KTM3300;
    RunContext* run = nullptr;            // the runtime's context for the run (a probe reads it); null: a fresh one
    AudioOutput* audio = nullptr;         // what the beeper plays into; silent when null
    std::shared_ptr<InputListener> listener; // hears the run's input (a recorder); none when null
    DisplayService* display = nullptr;    // the display; null: the quiet null display
    FileService* files = nullptr;         // the RAM disk, also for EXPECT FILE; null: none

    // ---- the simulated terminal of run_simulated
    std::filesystem::path ramdisk;        // the RAM disk folder; made when missing
    // Host files put onto the RAM disk before the run, after the script's own
    // FILE lines (so they win over a file of the same name).
    std::vector<std::filesystem::path> hostFiles;
    // Sees the screen as the run left it (after a failure: as it failed).
    std::function<void(ScreenDump& screen)> atEnd;

    // ---- the player
    ScreenDump* screen = nullptr;         // SCREEN needs it
    std::ostream* out = nullptr;          // printed screens and notes
    std::ostream* warnings = nullptr;     // what the player warns of (else `out`)
    std::filesystem::path outputDir;      // where relative SCREEN files go
    bool numberedPngs = false;            // every printed SCREEN also saved in outputDir
    ExpectationProbe* probe = nullptr;    // the program's values, for EXPECT VAR
    std::chrono::milliseconds busyLimit{10000}; // real time the runtime may work without waiting
    // Asked on the player's thread before each command (commands done, of
    // how many) and between the steps of a long WAIT; a false answer
    // cancels the run, reported as cancelled.
    std::function<bool(std::size_t done, std::size_t total)> progress;
    // Snapshot approval: when set, a failed screen or file expectation is
    // not reported but added here with the lines that would make it hold,
    // and the run goes on.
    std::vector<ExpectationRewrite>* rewrites = nullptr;
};

// The options of a run on `model`, every other field at its default.
inline RunOptions run_on(TerminalModel model) {
    RunOptions options;
    options.model = model;
    return options;
}

} // namespace formwick
