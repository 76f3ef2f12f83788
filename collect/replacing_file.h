// A file written in pieces beside its target and renamed over it once
// whole, so the target is either the old file or the complete new one: a
// table of a million records need not be held to be replaced safely.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace formwick {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // A file not committed is removed; the target stays as it was.
    ~ReplacingFile();

    // Creates the new file beside `target` (never following a link at its
    // own name). False with the reason in error().
    bool open(const std::filesystem::path& target);
    bool write(std::string_view bytes);
    // Flushes the file to the disk, gives it the target's permissions (or
    // the usual ones for a new file), renames it over the target and
    // flushes the folder.
    bool commit();
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& what);

    std::filesystem::path target_, temporary_;
    int fd_ = -1;
    std::string error_;
};

} // namespace formwick
