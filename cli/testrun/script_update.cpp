/*
 * Approves a failed test by replaying it with a rewrite collector. It rewrites the script text,
 * replaces the file, and reports the change as a unified diff.
 */
#include "cli/testrun/script_update.h"

#include "appfile/definition_file.h"
#include "base/whole_file.h"
#include "cli/testrun/script_run.h"

namespace formwick::testrun {

void update_script(TestResult& result, DefinitionCache& definitions, const CaseOptions& options, std::string& diff) {
    diff.clear();
    std::string text, why;
    // Read before the replay, so the rewrites apply to the file as it stood and the diff compares
    // against it.
    if (!read_whole_file(result.script, text, why)) {
        result.outcome = TestOutcome::error;
        result.message = "cannot read the script to update it";
        return;
    }
    std::vector<ExpectationRewrite> rewrites;
    CaseOptions approving = options;
    approving.rewrites = &rewrites;
    const TestResult again = run_test_case(result.script, definitions, approving);
    // While rewrites are being collected, screen and file expectations no longer fail, so any
    // failure left here is of another kind.
    if (again.outcome != TestOutcome::passed) {
        result = again;
        result.details += std::string(result.details.empty() ? "" : "\n") +
                          "not updated: not every failure is of a screen or file expectation";
        return;
    }
    const std::string updated = apply_rewrites(text, rewrites);
    CollectingSink sink;
    if (!write_file_atomically(result.script, updated, sink)) {
        result.outcome = TestOutcome::error;
        result.message = sink.messages.empty() ? "cannot write the script" : sink.messages[0];
        return;
    }
    diff = unified_diff(text, updated, result.name);
    result = again;
}

} // namespace formwick::testrun
