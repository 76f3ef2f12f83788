// A headless run: a routine on its own thread against a virtual-time
// terminal host, fed by a key script.
//
// The caller hands in the display and the files of the simulated terminal
// (the display emulation and a RAM disk folder in real use, fakes in tests).
// The run ends when the script is done (the host's stop unwinds the
// routine), when the routine returns, or at the first failing command.
#pragma once

#include "simulator/core/runner/script_executor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formwick {

struct HeadlessResult {
    bool ok = false;               // every command ran and the routine did not fail
    RunEnd end = RunEnd::not_entered;
    HostClock::Millis terminalMs = 0; // terminal time the run took
    // The player's warnings ("line N: ..."), which do not make `ok` false:
    // a caller that calls a run with warnings failed (a test) says so.
    std::vector<std::string> warnings;
};

HeadlessResult run_headless(const KeyScript& script, const std::function<void()>& routine,
                            const RunOptions& options, MessageSink& sink);

} // namespace formwick
