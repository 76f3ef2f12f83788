// Snapshot approval of a key script's text: its failed expectations
// rewritten to what the run shows now, and the change as a unified diff.
#pragma once

#include "simulator/core/runner/expectation_rewrites.h"

#include <string>
#include <vector>

namespace formwick {

// `text` with each rewritten line replaced by its new lines, each new line
// keeping the old one's indentation and the first its comment; a line
// with no new lines goes. Every other byte stays as it was.
std::string apply_rewrites(const std::string& text, const std::vector<ExpectationRewrite>& rewrites);

// A unified diff (three lines of context) from `before` to `after`, both
// named `name`; empty when they are the same. Built for changes that
// replace lines in place, as apply_rewrites makes.
std::string unified_diff(const std::string& before, const std::string& after, const std::string& name);

} // namespace formwick
