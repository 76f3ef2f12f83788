// A private folder under the system's temporary folder for one piece of
// work (a test run's RAM disk, a workbook being written), removed with
// everything in it when the object goes. Only this user may enter it.
#pragma once

#include <filesystem>
#include <string>

namespace formwick {

class ScratchFolder {
public:
    // `prefix` starts the folder's name ("formwick-test"); path() is empty
    // when no folder could be made.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace formwick
