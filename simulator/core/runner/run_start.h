// The one way a run is made and started, whoever starts it: the window's
// session, the headless runner and the web terminal each fill a RunOptions
// and call start_run on their terminal host.
#pragma once

#include "simulator/core/host/terminal_host.h"
#include "simulator/core/runner/run_options.h"

#include <functional>

namespace formwick {

// Runs `routine` once on the calling thread, on `terminal`, with the
// context, display and files of `options` (a fresh context and the quiet
// null services where they are null), the key list of its model and
// `barcodes`. Returns as CTerminal::run does; exceptions other than the
// stop pass through. The audio and the input listener of the options belong
// to the host: whoever makes the host hands them over before input can come.
RunEnd start_run(CTerminal& terminal, const RunOptions& options, BarcodeEntry* barcodes,
                 const std::function<void()>& routine);

} // namespace formwick
