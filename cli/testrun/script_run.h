// One test: a key script played against its definition in a fresh RAM disk.
#pragma once

#include "cli/testrun/test_definition.h"
#include "cli/testrun/test_result.h"
#include "simulator/core/runner/expectation_rewrites.h"

#include <filesystem>
#include <vector>

namespace formwick::testrun {

// Reads the script, finds and loads its definition, and plays it on the
// model the script names (else the KTM3300) with its FILE lines on a fresh
// RAM disk, which goes afterwards, as do the files its SCREEN lines save.
// A script that cannot be read or parsed, or whose definition is missing,
// ambiguous or refused, is an error of this test; a script without
// commands is skipped. With `rewrites` set, failed screen and file
// expectations are collected there instead (snapshot approval).
TestResult run_test_case(const std::filesystem::path& script, DefinitionCache& definitions,
                         std::vector<ExpectationRewrite>* rewrites = nullptr);

} // namespace formwick::testrun
