// The JUnit XML report of a test run, as GitLab, Jenkins and the GitHub
// test-report actions read it: a <testsuites> root, one flat <testsuite>
// per definition, a <testcase> per script with a <failure>, <error> or
// <skipped> where it did not pass.
#pragma once

#include "cli/testrun/run_result.h"

#include <string>
#include <string_view>
#include <vector>

namespace formwick::testrun {

std::string junit_report(const std::vector<TestResult>& results);

// `text` made safe for XML text and attribute values: markup characters as
// entities, control characters XML cannot hold as "\xHH", bytes that are
// not UTF-8 read in the ANSI code page (the terminal's texts; Windows-1252
// unless FORMWICK_CODEPAGE names another).
std::string xml_escaped(std::string_view text);

} // namespace formwick::testrun
