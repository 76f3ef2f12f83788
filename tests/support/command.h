// Runs a program as a user does from a shell, for tests of the command
// line: its exit status and what it wrote on stdout and stderr.
#pragma once

#include <filesystem>
#include <string>

namespace formwick::testing {

struct CommandResult {
    int status = -1; // the exit status; -1 when the program did not exit (a signal)
    std::string out, err;
};

// Runs `command` through /bin/sh with stdout and stderr caught in files
// "out" and "err" of `dir` (a test's own folder), replaced on each run.
CommandResult run_command(const std::string& command, const std::filesystem::path& dir);

} // namespace formwick::testing
