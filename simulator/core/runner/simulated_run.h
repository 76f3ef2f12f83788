// A headless run on a complete simulated terminal: the display emulation,
// a RAM disk over a host folder, and the host on virtual time. The files the
// script names in FILE lines are put onto the RAM disk first.
#pragma once

#include "simulator/core/runner/headless_run.h"

namespace formwick {

struct SimulatedRunOptions {
    TerminalModel model = TerminalModel::KTM3300;
    std::filesystem::path ramdisk;        // the RAM disk folder; made when missing
    // Host files put onto the RAM disk before the run, after the script's own
    // FILE lines (so they win over a file of the same name).
    std::vector<std::filesystem::path> files;
    std::ostream* out = nullptr;          // printed screens and notes
    std::ostream* warnings = nullptr;     // what the player warns of (else `out`)
    std::filesystem::path outputDir;      // where relative SCREEN files go
    bool numberedPngs = false;            // every printed SCREEN also saved in outputDir
    ExpectationProbe* probe = nullptr;    // the program's values, for EXPECT VAR
    RunState* run = nullptr;              // the runtime's state for the run (the probe's); null: a fresh one
    AudioOutput* audio = nullptr;         // silent when null
    std::shared_ptr<InputListener> listener; // hears the run's input (a recorder)
    std::chrono::milliseconds busyLimit{10000};
    // Called on the player's thread before each command (how many are done,
    // of how many) and between the steps of a long WAIT; a false answer
    // cancels the run, reported as cancelled.
    std::function<bool(std::size_t done, std::size_t total)> progress;
    // Snapshot approval (see ExecutorOptions::rewrites).
    std::vector<ExpectationRewrite>* rewrites = nullptr;
    // Sees the screen as the run left it (after a failure: as it failed).
    std::function<void(ScreenDump& screen)> atEnd;
};

HeadlessResult run_simulated(const KeyScript& script, const std::function<void()>& routine,
                             const SimulatedRunOptions& options, MessageSink& sink);

} // namespace formwick
