// Runs formwick-cli as a user does, in a private folder per test: exit
// status, standard output and standard error.
#pragma once

#include "tests/support/command.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace formwick::test {

using formwick::testing::read_file;

class Cli : public ::testing::Test {
protected:
    using Result = formwick::testing::CommandResult;
    Result run(const std::string& args) { return formwick::testing::run_command(std::string(FORMWICK_CLI) + " " + args, dir); }
    // formwick-cli run in the test's folder, as a user runs it in a project.
    Result run_here(const std::string& args) {
        return formwick::testing::run_command("cd '" + dir.string() + "' && " + FORMWICK_CLI + " " + args, dir);
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) { formwick::testing::write_file(dir / name, text); }

    formwick::testing::TempDir folder{"formwick-cli"};
    const std::filesystem::path dir = folder.path();
    const std::string example = std::string(FORMWICK_EXAMPLES) + "/stock.json";
};

} // namespace formwick::test
