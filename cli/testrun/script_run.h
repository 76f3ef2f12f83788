// One test: a key script played against its definition in a fresh RAM disk.
#pragma once

#include "cli/testrun/script_definition.h"
#include "cli/testrun/run_result.h"
#include "simulator/core/runner/expectation_rewrites.h"

#include <filesystem>
#include <vector>

namespace formwick::testrun {

// A script runs for at most a minute of real time unless told otherwise:
// far above what a recorded test takes (well under a second each), and the
// terminal's own clock is virtual, so a day of WAIT passes in a fraction of
// a second; only a runaway script comes near it.
inline constexpr double kDefaultTimeoutSeconds = 60;

struct CaseOptions {
    // Real seconds the script may run (0: no limit); checked before each
    // command and between the steps of a long WAIT.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // Snapshot approval: failed screen and file expectations are collected
    // here instead of failing.
    std::vector<ExpectationRewrite>* rewrites = nullptr;
};

// Reads the script, finds and loads its definition, and plays it on the
// model the script names (else the KTM3300) with its FILE lines on a fresh
// RAM disk, which goes afterwards, as do the files its SCREEN lines save.
// A script that cannot be read or parsed, or whose definition is missing,
// ambiguous or refused, is an error of this test, and so is a run stopped
// by the time limit; a script without commands, a folder named like a
// script and a link that leads nowhere are skipped. A run the player warned
// of (a scan refused or not read, unless the script expects it) fails.
TestResult run_test_case(const std::filesystem::path& script, DefinitionCache& definitions,
                         const CaseOptions& options = {});

} // namespace formwick::testrun
