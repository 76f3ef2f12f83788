// formwick-cli test [PATH...] [-j N] [--junit FILE] [--tap] [--update]
// [--filter TEXT] [--timeout SECONDS]: the test runner. Plays every key
// script under the paths against its definition, several at once, and
// reports each as it ends.
#include "appfile/definition_file.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "cli/testrun/junit_report.h"
#include "cli/testrun/parallel_runs.h"
#include "cli/testrun/script_discovery.h"
#include "cli/testrun/script_run.h"
#include "cli/testrun/script_update.h"
#include "cli/testrun/shown_text.h"
#include "cli/testrun/tap_report.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

namespace formwick::cli {

namespace {

using namespace formwick::testrun;

// jobs 0 is replaced in parse_args by the processor count, so it never reaches the runs.
struct TestArgs {
    std::vector<std::filesystem::path> paths;
    unsigned jobs = 0; // 0: one per processor
    std::filesystem::path junit;
    std::string filter;
    bool tap = false;
    bool update = false;
    double timeout = kDefaultTimeoutSeconds;
};

constexpr const char* kUsage = "[PATH...] [-j N] [--junit FILE] [--tap] [--update] [--filter TEXT] [--timeout SECONDS]";

// from_chars into an unsigned refuses a sign, so "-1" fails; the end check refuses a trailing
// part, so "8x" fails; 0 and anything above 256 are out of range.
bool parse_jobs(const std::string& v, unsigned& jobs) {
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), jobs);
    return ec == std::errc() && end == v.data() + v.size() && jobs >= 1 && jobs <= 256;
}

// Seconds of real time, 0 for no limit; at most a day.
bool parse_timeout(const std::string& v, double& seconds) {
    // Also refuses special values: "inf" parses but exceeds 86400, and "nan" fails both
    // comparisons; "1e3" gives 1000 and is accepted.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    return ec == std::errc() && end == v.data() + v.size() && seconds >= 0 && seconds <= 86400;
}

bool parse_args(const Args& args, TestArgs& test) {
    std::vector<std::string> paths;
    std::string junit;
    OptionParser parser("test", kUsage);
    parser.positional(paths)
        .flag("--tap", test.tap)
        .flag("--update", test.update)
        .value("--junit", junit)
        .value("--filter", test.filter)
        .value("-j",
               [&](const std::string& v) {
                   return parse_jobs(v, test.jobs) ||
                          parser.refuse("-j takes a number of parallel runs from 1 to 256, not " + v);
               })
        .value("--timeout", [&](const std::string& v) {
            return parse_timeout(v, test.timeout) ||
                   parser.refuse("--timeout takes the seconds a script may run, from 0 (no limit) to 86400, not " + v);
        });
    if (!parser.parse(args)) return false;
    test.paths.assign(paths.begin(), paths.end());
    test.junit = junit;
    // Without PATH arguments the current folder is searched.
    if (test.paths.empty()) test.paths.emplace_back(".");
    // hardware_concurrency may return 0, so at least one job is kept.
    if (test.jobs == 0) test.jobs = std::max(1u, std::thread::hardware_concurrency());
    return true;
}

// The line of a result as it ends: "PASS stock-test1.keys 0.06 s",
// "FAIL stock-test2.keys line 10: expected ...", and below a result that
// did not pass, the player's warnings. Names and messages are shown on one
// line each, whatever characters they hold.
std::string result_line(const TestResult& r, bool updated) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f s", r.seconds);
    const std::string name = one_line(r.name);
    const std::string message = one_line(r.message);
    const std::string rest = r.message.starts_with("line ") ? " " + message : ": " + message;
    std::string line;
    switch (r.outcome) {
    // Passed and skipped results return at once, so only failed and error results get warning
    // lines.
    case TestOutcome::passed: return std::string(updated ? "UPDATED " : "PASS ") + name + " " + time + "\n";
    case TestOutcome::failed: line = "FAIL " + name + rest + "\n"; break;
    case TestOutcome::error: line = "ERROR " + name + rest + "\n"; break;
    case TestOutcome::skipped: return "SKIP " + name + rest + "\n";
    }
    for (const std::string& w : r.warnings)
        if (w != r.message) line += "  warning: " + one_line(w) + "\n";
    return line;
}

int run_test(const Args& args) {
    TestArgs test;
    if (!parse_args(args, test)) return kExitUsage;
    StderrSink sink;
    std::vector<std::filesystem::path> scripts;
    if (!find_test_scripts(test.paths, test.filter, scripts, sink)) return kExitRefused;
    if (scripts.empty()) {
        std::fprintf(stderr, "test: no key scripts (*.keys) found%s\n",
                     test.filter.empty() ? "" : (" that match \"" + test.filter + "\"").c_str());
        return kExitRefused;
    }

    // Sized up front so that each worker writes only its own slot i; updated uses char rather than
    // vector<bool>, so concurrent writes touch separate objects instead of bits of one word.
    std::vector<TestResult> results(scripts.size());
    std::vector<char> updated(scripts.size(), 0);
    DefinitionCache definitions;
    // Serialises printing and the ended counter across workers, so result lines do not interleave.
    std::mutex output;
    std::size_t ended = 0;
    // The TAP plan is printed before any result line.
    if (test.tap) std::cout << tap_header(scripts.size()) << std::flush;
    run_in_parallel(scripts.size(), test.jobs, [&](std::size_t i) {
        CaseOptions options;
        options.timeoutSeconds = test.timeout;
        TestResult result = run_test_case(scripts[i], definitions, options);
        std::string diff;
        // Only checks that failed are rewritten; an error result is left as it is.
        if (test.update && result.outcome == TestOutcome::failed) {
            update_script(result, definitions, options, diff);
            // Counted as updated only when the rewrite produced a change.
            updated[i] = !diff.empty();
        }
        std::lock_guard lock(output);
        // ended is incremented under the lock, so TAP numbers follow the order in which runs end,
        // not the order of the scripts.
        if (test.tap)
            std::cout << tap_result(++ended, result)
                      << (diff.empty() ? "" : tap_comment("updated; the change:") + tap_comments(diff));
        else
            std::cout << safe_lines(diff) << result_line(result, updated[i]);
        std::cout.flush();
        results[i] = std::move(result);
    });

    std::size_t passed = 0, failed = 0, skipped = 0, changed = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        passed += results[i].outcome == TestOutcome::passed;
        // Errors count as failures, both in the summary and for the exit status.
        failed += results[i].outcome == TestOutcome::failed || results[i].outcome == TestOutcome::error;
        skipped += results[i].outcome == TestOutcome::skipped;
        changed += updated[i] != 0;
    }
    std::string summary = std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
    if (skipped) summary += ", " + std::to_string(skipped) + " skipped";
    if (changed) summary += " (" + std::to_string(changed) + " updated)";
    std::cout << (test.tap ? tap_comment(summary) : summary + "\n") << std::flush;
    // The JUnit report is written after every run has finished; if it cannot be written the exit
    // status is refused even when all tests passed.
    if (!test.junit.empty() && !write_file_atomically(test.junit, junit_report(results), sink)) return kExitRefused;
    return failed == 0 ? kExitOk : kExitRefused;
}

const Registration reg({"test", "[PATH...] [options]",
                        "run every key script (*.keys) under the paths against its definition", 55, 0, 1000,
                        run_test});

const HelpRegistration help("test", R"(Plays every key script (*.keys) under the paths (default: the current
folder) against the definition its DEFINITION line names (else the only
definition beside it), on the model its MODEL line names, each on a fresh
RAM disk with its FILE lines. Prints a line per test as it ends and then
"N passed, M failed".

options:
  -j N           run N scripts at once (default: one per processor)
  --junit FILE   also write a JUnit XML report for a CI server
  --tap          print TAP version 13 instead of the lines
  --update       rewrite the failed screen and file expectations of failing
                 scripts to what the run shows now, printing each change as
                 a unified diff; other failures stay
  --filter TEXT  only the scripts whose path holds TEXT
  --timeout SECONDS
                 stop a script still running after this many seconds of
                 real time, an error of that test (default: 60; 0: none)

A test fails when a check fails, and also when the player warns of a scan
the terminal refused or no barcode read took, unless the script expects it
with EXPECT SCAN REFUSED or EXPECT SCAN NOT READ after the SCAN. A folder or
a link that leads nowhere named like a script is skipped.

exit status: 0 every test passed, 1 a test failed or had an error, 2 usage
)");

} // namespace

} // namespace formwick::cli
