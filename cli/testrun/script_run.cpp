#include "cli/testrun/test_case.h"

#include "cli/testrun/test_discovery.h"
#include "runtime/app/runtime_entry.h"
#include "runtime/run/run_context.h"
#include "simulator/core/runner/key_script_file.h"
#include "simulator/core/runner/runtime_probe.h"
#include "simulator/core/runner/simulated_run.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace formwick::testrun {

namespace fs = std::filesystem;

namespace {

// A scratch folder for one run (its RAM disk and saved screens), removed
// with everything in it when the run is over.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::string name = (fs::temp_directory_path(ec) / "formwick-test-XXXXXX").string();
        if (!ec && mkdtemp(name.data())) path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Splits what went wrong into the first line and the rest; the messages
// of the script file lose the file's name, which the result shows anyway.
void describe(TestResult& result, const std::vector<std::string>& messages, const std::string& warnings) {
    const std::string prefix = result.script.string() + ": ";
    std::string all;
    for (const std::string& m : messages)
        all += (all.empty() ? "" : "\n") + (m.starts_with(prefix) ? m.substr(prefix.size()) : m);
    if (!warnings.empty()) all += (all.empty() ? "" : "\n") + std::string("the player warned:\n") + warnings;
    while (!all.empty() && all.back() == '\n') all.pop_back();
    const std::size_t end = all.find('\n');
    result.message = all.substr(0, end);
    result.details = end == std::string::npos ? std::string() : all.substr(end + 1);
    if (result.message.starts_with("line ")) result.line = std::atoi(result.message.c_str() + 5);
}

} // namespace

TestResult run_test_case(const fs::path& path, DefinitionCache& definitions, std::vector<ExpectationRewrite>* rewrites) {
    TestResult result;
    result.script = path;
    result.name = shown_path(path);
    result.suite = shown_path(path.parent_path().empty() ? fs::path(".") : path.parent_path());
    CollectingSink sink;
    KeyScript script;
    script.folder = path.parent_path();
    const bool parsed = read_key_script_file(path, script, sink);
    std::string error;
    const fs::path definitionPath = find_test_definition(script, error);
    if (!definitionPath.empty()) result.suite = shown_path(definitionPath); // a script with mistakes too
    if (!parsed) {
        describe(result, sink.messages, {});
        return result;
    }
    if (definitionPath.empty()) {
        describe(result, {error}, {});
        return result;
    }
    if (script.commands.empty()) {
        result.outcome = TestOutcome::skipped;
        result.message = "the script has no commands";
        return result;
    }
    const std::shared_ptr<const CParameters> definition = definitions.load(definitionPath, sink);
    ScratchFolder scratch;
    if (!definition || scratch.path().empty()) {
        if (!definition) sink.messages.insert(sink.messages.begin(), "the definition " + result.suite + " is refused:");
        else sink.error("cannot make a temporary folder for the run");
        describe(result, sink.messages, {});
        return result;
    }

    std::ostringstream warnings;
    RunContext state; // this test's own run: tests play side by side
    RuntimeProbe values(state);
    RunOptions options;
    options.run = &state;
    options.model = script.model.value_or(TerminalModel::KTM3300);
    options.ramdisk = scratch.path() / "ramdisk";
    options.outputDir = scratch.path();
    options.warnings = &warnings;
    options.probe = &values;
    options.rewrites = rewrites;
    bool ok = false;
    const auto start = std::chrono::steady_clock::now();
    ok = run_simulated(script, [&] { runtime_main(*definition); }, options, sink).ok;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.outcome = ok ? TestOutcome::passed : TestOutcome::failed;
    if (!ok) describe(result, sink.messages, warnings.str());
    return result;
}

} // namespace formwick::testrun
