// TAP version 13, as Debian's `prove` reads it: the version, the plan, then
// one "ok" or "not ok" line per test as it ends, with a YAML block after a
// failure saying what went wrong.
#pragma once

#include "cli/testrun/run_result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace formwick::testrun {

// "TAP version 13" and the plan "1..count".
std::string tap_header(std::size_t count);

// The line of test `number` (from 1), and its YAML block when it did not pass.
std::string tap_result(std::size_t number, const TestResult& result);

// A comment line: "# text".
std::string tap_comment(const std::string& text);
// Each line of `text` as a comment line of its own.
std::string tap_comments(std::string_view text);

} // namespace formwick::testrun
