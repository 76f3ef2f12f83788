// formwick-cli run [APP.(HIX|json)] --script FILE [--ramdisk DIR] [--png DIR]
// [--model R58|KTM3300] [--file PATH]... [--pc-folder DIR] [--progress]: runs
// the application in the headless simulator, fed by a key script whose
// expectations decide the exit status. Without APP or --model the script's
// DEFINITION and MODEL lines say what runs; the command line wins over them.
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "simulator/core/pcfolder/pc_folder.h"
#include "cli/run_ramdisk.h"
#include "cli/testrun/script_definition.h"
#include "runtime/app/runtime_entry.h"
#include "runtime/run/run_context.h"
#include "simulator/core/runner/key_script_file.h"
#include "simulator/core/runner/runtime_probe.h"
#include "simulator/core/runner/simulated_run.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

namespace formwick::cli {

namespace {

constexpr const char* kUsage = "[APP.(HIX|json)] --script FILE [--ramdisk DIR] [--png DIR] [--model "
                               "R58|KTM3300] [--file PATH]... [--pc-folder DIR] [--progress]";

// model stays empty unless --model was given, so the script's MODEL line or the default can decide
// it later.
struct RunArgs {
    std::string app, script;
    std::filesystem::path ramdisk, png, pcFolder;
    std::optional<TerminalModel> model; // given on the command line
    std::vector<std::filesystem::path> files;
    bool progress = false;
};

// Option values are gathered as strings and only then turned into paths, so an option that was not
// given becomes an empty path.
bool parse_args(const Args& args, RunArgs& run) {
    std::vector<std::string> apps;
    std::vector<std::string> files;
    std::string ramdisk, png, pcFolder;
    OptionParser parser("run", kUsage);
    parser.positional(apps)
        .flag("--progress", run.progress)
        .value("--script", run.script)
        .value("--ramdisk", ramdisk)
        .value("--png", png)
        .repeated("--file", files)
        .value("--pc-folder", pcFolder)
        .value("--model", [&](const std::string& v) {
            run.model = terminal_model_by_name(v);
            // An unknown model name leaves run.model empty, and parsing stops with the refusal.
            return run.model || parser.refuse("--model takes R58 or KTM3300, not " + v);
        });
    if (!parser.parse(args)) return false;
    // Names the second application in the message; any further ones are ignored.
    if (apps.size() > 1) return parser.refuse("one application only, not also " + apps[1]);
    if (!apps.empty()) run.app = apps[0];
    run.ramdisk = ramdisk;
    run.png = png;
    run.pcFolder = pcFolder;
    run.files.assign(files.begin(), files.end());
    if (run.script.empty()) return parser.refuse("needs --script FILE");
    return true;
}

// create_directories succeeds without doing anything when the folder already exists, and the
// is_directory check refuses an existing file of that name.
bool prepare_png_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder)) return true;
    std::fprintf(stderr, "cannot make the picture folder %s\n", folder.string().c_str());
    return false;
}

int run_run(const Args& args) {
    RunArgs run;
    if (!parse_args(args, run)) return kExitUsage;
    StderrSink sink;
    KeyScript script;
    // The script is read first, because when no APP is given the definition is taken from it.
    if (!read_key_script_file(run.script, script, sink)) return kExitRefused;
    std::filesystem::path app = run.app;
    if (app.empty()) {
        std::string error;
        app = testrun::find_test_definition(script, error);
        if (app.empty()) {
            std::fprintf(stderr, "run: no application given, and %s: %s\n", run.script.c_str(), error.c_str());
            return kExitRefused;
        }
    }
    CParameters parameters;
    if (!load_definition(app, parameters)) return kExitRefused;
    RunRamDisk ramdisk;
    if (!ramdisk.prepare(run.ramdisk)) return kExitRefused;
    if (!run.png.empty() && !prepare_png_folder(run.png)) return kExitRefused;

    RunContext state;
    if (!run.pcFolder.empty()) {
        // Checked before the protocols are built, so a missing folder refuses the run before
        // anything is simulated.
        if (!std::filesystem::is_directory(run.pcFolder)) {
            std::fprintf(stderr, "No folder %s for the PC's side of Communicate\n", run.pcFolder.c_str());
            return kExitRefused;
        }
        // Communicate (network) delivers into the folder instead of waiting.
        state.protocols = pc_folder_protocols(run.pcFolder, parameters,
                                              [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    }
    RuntimeProbe values(state);
    RunOptions options;
    options.run = &state;
    // Precedence: --model, then the script's MODEL line, then KTM3300.
    options.model = run.model.value_or(script.model.value_or(TerminalModel::KTM3300));
    options.ramdisk = ramdisk.folder();
    options.hostFiles = run.files;
    options.out = &std::cout;
    options.warnings = &std::cerr;
    options.outputDir = run.png;
    // PNGs are numbered only when a picture folder was given.
    options.numberedPngs = !run.png.empty();
    options.probe = &values;
    // For programs that show how far a run has got: "progress DONE TOTAL"
    // before each command.
    if (run.progress)
        options.progress = [](std::size_t done, std::size_t total) {
            std::cout << "progress " << done << " " << total << std::endl;
            return true;
        };
    // The lambda runs runtime_main on the loaded definition inside run_simulated, which feeds it
    // the script's keys under the given options.
    const HeadlessResult result = run_simulated(
        script, [&] { runtime_main(parameters); }, options, sink);
    std::cout.flush();
    return result.ok ? kExitOk : kExitRefused;
}

const Registration reg({"run", "[APP.(HIX|json)] --script FILE [options]",
                        "run the application in the headless simulator with a key script", 50, 2,
                        1000, run_run});

} // namespace

} // namespace formwick::cli
