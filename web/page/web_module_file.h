// Where the web terminal module is: built in this build tree, or installed
// beside the program (share/formwick under its prefix). FORMWICK_WEB_MODULE
// in the environment names the one module to use instead.
#pragma once

#include <filesystem>
#include <optional>

namespace formwick::web {

// The module's file, or nothing when it was not built or installed.
// `program` is the running program's file (empty: unknown).
std::optional<std::filesystem::path> find_web_module(const std::filesystem::path& program);

// What to do when the module is missing, in one sentence.
const char* web_module_missing_help();

} // namespace formwick::web
