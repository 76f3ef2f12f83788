/*
 * Loads a whole regular file into memory for sending, and reads its modification time and mode
 * with stat. Failures come back as a false result or an empty value, never as exceptions.
 */
#include "comm/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace formwick {

bool read_file_bytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // An error from status counts as "no such file", the same as a path that is not there.
    if (ec || !std::filesystem::exists(status)) {
        error = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    bytes.clear();
    std::uint8_t chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // errno is saved before fclose, which may change it, so the message names the read error.
    const bool failed = std::ferror(f) != 0;
    const int saved = errno;
    std::fclose(f);
    if (failed) {
        error = std::strerror(saved);
        return false;
    }
    return true;
}

} // namespace formwick

namespace formwick {

ymodem::FileStamp file_stamp(const std::filesystem::path& path) {
    struct stat st {};
    // A path that stat cannot read gives a value-initialised stamp rather than an error.
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<std::int64_t>(st.st_mtime), static_cast<std::uint32_t>(st.st_mode)};
}

} // namespace formwick
