/*
 * Runs a shell command with its stdout and stderr redirected into two files of a folder, then
 * reads both back along with the exit status.
 */
#include "tests/support/command.h"

#include "tests/support/files.h"

#include <sys/wait.h>

#include <cstdlib>

namespace formwick::testing {

CommandResult run_command(const std::string& command, const std::filesystem::path& dir) {
    const std::filesystem::path out = dir / "out", err = dir / "err";
    // The parentheses make the redirections apply to the whole command, pipelines included.
    const std::string line = "(" + command + ") >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(line.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(out), read_file(err)};
}

} // namespace formwick::testing
