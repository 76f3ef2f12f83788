// The file of the running formwick-cli, to find what is installed beside it
// (the templates, the web terminal module).
#pragma once

#include <filesystem>

namespace formwick::cli {

// The program's file; empty when the system does not tell it.
std::filesystem::path running_program();

} // namespace formwick::cli
