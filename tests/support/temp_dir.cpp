/*
 * Makes the folder with mkdtemp, which replaces the trailing XXXXXX in the name buffer with a
 * unique suffix, and removes it with everything in it on destruction, ignoring any error.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

namespace formwick::testing {

TempDir::TempDir(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder from " + name);
    path_ = name;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace formwick::testing
