// Snapshot approval of a key script: its failed expectations rewritten to
// what the run shows now, and the change as a unified diff.
#pragma once

#include "cli/testrun/test_definition.h"
#include "cli/testrun/test_result.h"
#include "simulator/core/runner/expectation_rewrites.h"

#include <filesystem>

#include <string>
#include <vector>

namespace formwick::testrun {

// `text` with each rewritten line replaced by its new lines, each new line
// keeping the old one's indentation and the first its comment; a line
// with no new lines goes. Every other byte stays as it was.
std::string apply_rewrites(const std::string& text, const std::vector<ExpectationRewrite>& rewrites);

// A unified diff (three lines of context) from `before` to `after`, both
// named `name`; empty when they are the same. Built for changes that
// replace lines in place, as apply_rewrites makes.
std::string unified_diff(const std::string& before, const std::string& after, const std::string& name);

// Approves the snapshot of a failed test: plays the script again, and when
// every failure was a screen or file expectation rewrites those lines to
// what the run shows now (the file replaced atomically) and sets `diff`.
// A test that failed otherwise stays failed, its file untouched. `result`
// is the failed result; it becomes the outcome of the update.
void update_script(TestResult& result, DefinitionCache& definitions, std::string& diff);

} // namespace formwick::testrun
