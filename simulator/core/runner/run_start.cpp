/*
 * Copies the context, display and files of the options and the model's key list into a RunSetup
 * and hands it with the barcodes to the terminal's run.
 */
#include "simulator/core/runner/run_start.h"

#include "simulator/core/keys/key_list.h"

namespace formwick {

RunEnd start_run(CTerminal& terminal, const RunOptions& options, BarcodeEntry* barcodes,
                 const std::function<void()>& routine) {
    RunSetup setup;
    setup.run = options.run;
    setup.display = options.display;
    setup.files = options.files;
    setup.keys = key_list(options.model);
    setup.barcodes = barcodes;
    return terminal.run(setup, routine);
}

} // namespace formwick
