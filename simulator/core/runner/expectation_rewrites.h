// Snapshot approval: the lines that make a failed screen or file
// expectation hold for what the run shows now.
#pragma once

#include "simulator/core/runner/key_script.h"

#include <optional>
#include <string>
#include <vector>

namespace formwick {

// A script line to replace: its number and the lines that take its place
// (none: the line goes).
struct ExpectationRewrite {
    int line = 0;
    std::vector<std::string> lines;
};

// For a failed EXPECT SCREEN or NO SCREEN, given the rows the screen shows:
// the part of a row nearest to the expected text, else every row worth
// checking; a NO SCREEN line goes.
std::vector<std::string> screen_rewrite(const ScriptCommand& cmd, const std::vector<std::string>& rows);

// For a failed file expectation, given the file's bytes (nothing: there is
// no such file): the same kind of check over what the file holds now, or
// EXPECT NO FILE when it is gone.
std::vector<std::string> file_rewrite(const ScriptCommand& cmd, const std::optional<std::string>& bytes);

} // namespace formwick
