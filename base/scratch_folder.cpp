/*
 * Makes the folder through mkdtemp and removes it with its contents on destruction.
 */
#include "base/scratch_folder.h"

#include <cstdlib>
#include <system_error>

namespace formwick {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    std::string name = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place; on failure path_ stays empty and the destructor removes
    // nothing.
    if (!ec && ::mkdtemp(name.data())) path_ = name;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

} // namespace formwick
