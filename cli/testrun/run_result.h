// What one test script came to, for the lines, the summary and the reports.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace formwick::testrun {

enum class TestOutcome { passed, failed, error, skipped };

struct TestResult {
    std::filesystem::path script; // the script file
    std::string name;             // the script as shown: its path from the current folder
    std::string suite;            // the definition as shown; the script's folder when none was found
    TestOutcome outcome = TestOutcome::error;
    double seconds = 0;
    int line = 0;                 // the script line that failed, 0 for none
    std::string message;          // the first line of what went wrong ("line 10: expected ...")
    std::string details;          // the rest: what was found, the screen, the player's warnings
    std::vector<std::string> warnings; // what the player warned of ("line 12: the terminal refused ...")
};

} // namespace formwick::testrun
