/*
 * Runs a definition against an empty key script in a scratch folder. The screen's pixels are
 * captured when the run ends, which is as soon as the terminal first waits for input.
 */
#include "simulator/core/runner/template_preview.h"

#include "base/scratch_folder.h"
#include "runtime/app/runtime_entry.h"
#include "simulator/core/runner/simulated_run.h"

namespace formwick {

std::string first_screen_pixels(const CParameters& definition) {
    const ScratchFolder folder("formwick-preview");
    // If no scratch folder could be made, there is no preview.
    if (folder.path().empty()) return {};
    std::string pixels;
    RunOptions options;
    options.ramdisk = folder.path();
    options.atEnd = [&](ScreenDump& screen) { pixels = screen.pixel_view(); };
    CollectingSink sink;
    const bool ok = run_simulated(KeyScript{}, [&] { runtime_main(definition); }, options, sink).ok;
    // Pixels captured from a run that failed are discarded.
    return ok ? pixels : std::string();
}

} // namespace formwick
