#include "cli/testrun/script_run.h"

#include "base/scratch_folder.h"
#include "cli/testrun/script_discovery.h"
#include "runtime/app/runtime_entry.h"
#include "runtime/run/run_context.h"
#include "simulator/core/runner/key_script_file.h"
#include "simulator/core/runner/runtime_probe.h"
#include "simulator/core/runner/simulated_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace formwick::testrun {

namespace fs = std::filesystem;

namespace {

// What tells a script that expects a scan's mishap.
constexpr const char* kExpectScanHint =
    "a script that expects this says so on a line after the SCAN: EXPECT SCAN REFUSED or EXPECT SCAN NOT READ";

// Splits what went wrong into the first line and the rest; the messages
// of the script file lose the file's name, which the result shows anyway.
// The player's warnings follow what failed, or are what failed.
void describe(TestResult& result, const std::vector<std::string>& messages) {
    const std::string prefix = result.script.string() + ": ";
    std::string all;
    for (const std::string& m : messages)
        all += (all.empty() ? "" : "\n") + (m.starts_with(prefix) ? m.substr(prefix.size()) : m);
    if (!result.warnings.empty()) {
        all += all.empty() ? "" : "\nthe player warned:";
        for (const std::string& w : result.warnings) all += (all.empty() ? "" : "\n") + w;
        all += std::string("\n") + kExpectScanHint;
    }
    while (!all.empty() && all.back() == '\n') all.pop_back();
    const std::size_t end = all.find('\n');
    result.message = all.substr(0, end);
    result.details = end == std::string::npos ? std::string() : all.substr(end + 1);
    if (result.message.starts_with("line ")) result.line = std::atoi(result.message.c_str() + 5);
}

// Why a path named like a script is no script to play; empty for a file.
std::string not_a_script(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_regular_file(status)) return {};
    if (fs::is_directory(status)) return "a folder, not a key script";
    if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(status)) return "a link that leads nowhere";
    if (!fs::exists(status)) return "no longer there";
    return "not a file";
}

// The reasons a definition was refused, on the line that says so: the
// first after "is refused: ", without the definition's path it repeats.
std::vector<std::string> refused_definition(const std::string& shown, const fs::path& path,
                                            std::vector<std::string> reasons) {
    const std::string prefix = path.string() + ": ";
    for (std::string& r : reasons)
        if (r.starts_with(prefix)) r = r.substr(prefix.size());
    if (reasons.empty()) reasons.push_back("it cannot be read");
    reasons[0] = "the definition " + shown + " is refused: " + reasons[0];
    return reasons;
}

} // namespace

TestResult run_test_case(const fs::path& path, DefinitionCache& definitions, const CaseOptions& caseOptions) {
    TestResult result;
    result.script = path;
    result.name = shown_path(path);
    result.suite = shown_path(path.parent_path().empty() ? fs::path(".") : path.parent_path());
    if (const std::string why = not_a_script(path); !why.empty()) {
        result.outcome = TestOutcome::skipped;
        result.message = why;
        return result;
    }
    CollectingSink sink;
    KeyScript script;
    script.folder = path.parent_path();
    const bool parsed = read_key_script_file(path, script, sink);
    std::string error;
    const fs::path definitionPath = find_test_definition(script, error);
    if (!definitionPath.empty()) result.suite = shown_path(definitionPath); // a script with mistakes too
    if (!parsed) {
        describe(result, sink.messages);
        return result;
    }
    if (definitionPath.empty()) {
        describe(result, {error});
        return result;
    }
    if (script.commands.empty()) {
        result.outcome = TestOutcome::skipped;
        result.message = "the script has no commands";
        return result;
    }
    const std::shared_ptr<const CParameters> definition = definitions.load(definitionPath, sink);
    if (!definition) {
        describe(result, refused_definition(result.suite, definitionPath, sink.messages));
        return result;
    }
    ScratchFolder scratch("formwick-test"); // the run's RAM disk and saved screens
    if (scratch.path().empty()) {
        describe(result, {"cannot make a temporary folder for the run"});
        return result;
    }

    RunContext state; // this test's own run: tests play side by side
    RuntimeProbe values(state);
    RunOptions options;
    options.run = &state;
    options.model = script.model.value_or(TerminalModel::KTM3300);
    options.ramdisk = scratch.path() / "ramdisk";
    options.outputDir = scratch.path();
    std::ostringstream quiet; // the warnings come back with the result
    options.warnings = &quiet;
    options.probe = &values;
    options.rewrites = caseOptions.rewrites;
    const auto start = std::chrono::steady_clock::now();
    // The time limit is on real time: the terminal's clock is virtual, and
    // what must not run away is the test run a person or a CI job waits for.
    int stoppedAt = 0;
    if (caseOptions.timeoutSeconds > 0) {
        const auto limit = std::chrono::duration<double>(caseOptions.timeoutSeconds);
        options.progress = [&, limit](std::size_t done, std::size_t) {
            if (std::chrono::steady_clock::now() - start < limit) return true;
            stoppedAt = script.commands[done].line;
            return false;
        };
    }
    const HeadlessResult run = run_simulated(script, [&] { runtime_main(*definition); }, options, sink);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.warnings = run.warnings;
    if (stoppedAt > 0) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", caseOptions.timeoutSeconds);
        result.outcome = TestOutcome::error;
        describe(result, {"line " + std::to_string(stoppedAt) + ": stopped here, still running after the time limit of " +
                          limit + " s (--timeout SECONDS sets another)"});
        return result;
    }
    result.outcome = run.ok && run.warnings.empty() ? TestOutcome::passed : TestOutcome::failed;
    if (result.outcome != TestOutcome::passed) describe(result, sink.messages);
    return result;
}

} // namespace formwick::testrun
