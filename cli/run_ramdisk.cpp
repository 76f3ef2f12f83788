/*
 * Chooses the folder for a run's RAM disk. prepare either makes a unique temporary folder, which
 * the destructor removes with its contents, or makes the named folder, which stays afterward.
 */
#include "cli/run_ramdisk.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace formwick::cli {

namespace fs = std::filesystem;

namespace {

bool refuse(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return false;
}

} // namespace

RunRamDisk::~RunRamDisk() {
    if (!temporary_) return;
    std::error_code ec;
    // Errors are ignored: a folder that cannot be removed is left behind without a message.
    fs::remove_all(folder_, ec);
}

bool RunRamDisk::prepare(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty()) {
        std::string name = (fs::temp_directory_path(ec) / "formwick-run-XXXXXX").string();
        // mkdtemp fills in the X's in place and creates the folder, readable only by its owner.
        if (ec || !mkdtemp(name.data())) return refuse("cannot make a temporary RAM disk folder");
        folder_ = name;
        temporary_ = true;
        return true;
    }
    folder_ = folder;
    // An existing folder is fine. A path that exists as a regular file fails the is_directory
    // check with no ec message.
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_))
        return refuse("cannot make the RAM disk folder " + folder_.string() +
                      (ec ? ": " + ec.message() : ""));
    return true;
}

} // namespace formwick::cli
