// A headless run on a complete simulated terminal: the display emulation,
// a RAM disk over the folder `options.ramdisk`, and the host on virtual
// time. The files the script names in FILE lines are put onto the RAM disk
// first, then `options.hostFiles`. The display, files and screen of the
// options are this terminal's.
#pragma once

#include "simulator/core/runner/headless_run.h"

namespace formwick {

HeadlessResult run_simulated(const KeyScript& script, const std::function<void()>& routine,
                             const RunOptions& options, MessageSink& sink);

} // namespace formwick
