#include "simulator/core/runner/template_preview.h"

#include "runtime/app/runtime_entry.h"
#include "simulator/core/runner/simulated_run.h"

#include <cstdlib>
#include <system_error>

namespace formwick {

std::string first_screen_pixels(const CParameters& definition) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "formwick-preview-XXXXXX").string();
    if (ec || !mkdtemp(folder.data())) return {};
    std::string pixels;
    RunOptions options;
    options.ramdisk = folder;
    options.atEnd = [&](ScreenDump& screen) { pixels = screen.pixel_view(); };
    CollectingSink sink;
    const bool ok = run_simulated(KeyScript{}, [&] { runtime_main(definition); }, options, sink).ok;
    fs::remove_all(folder, ec);
    return ok ? pixels : std::string();
}

} // namespace formwick
