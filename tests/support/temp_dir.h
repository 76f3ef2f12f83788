// A private folder for one test under the system's temporary folder, made
// with a unique name (tests run in parallel) and removed with everything in
// it when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace formwick::testing {

class TempDir {
public:
    // `prefix` names the folder for whoever finds one left behind.
    explicit TempDir(const std::string& prefix = "formwick-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace formwick::testing
