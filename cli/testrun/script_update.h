// Snapshot approval of a failing test: the script played again and its
// failed screen and file expectations rewritten to what the run shows now.
#pragma once

#include "cli/testrun/script_run.h"
#include "simulator/core/runner/script_rewrite.h"

#include <filesystem>

#include <string>
#include <vector>

namespace formwick::testrun {

// Approves the snapshot of a failed test: plays the script again, and when
// every failure was a screen or file expectation rewrites those lines to
// what the run shows now (the file replaced atomically) and sets `diff`.
// A test that failed otherwise stays failed, its file untouched. `result`
// is the failed result; it becomes the outcome of the update.
void update_script(TestResult& result, DefinitionCache& definitions, const CaseOptions& options, std::string& diff);

} // namespace formwick::testrun
