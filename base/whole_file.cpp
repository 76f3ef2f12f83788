/*
 * Reads a file whole through POSIX open, fstat and read, refusing folders and anything over `most`
 * bytes, and assigns `bytes` only after the whole read succeeds, so the caller's buffer keeps its
 * old contents on every failure.
 */
#include "base/whole_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formwick {

namespace {

std::string too_large(std::uintmax_t most) { return "is larger than " + std::to_string(most) + " bytes"; }

} // namespace

bool read_whole_file(const std::filesystem::path& path, std::string& bytes, std::string& why, std::uintmax_t most) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Every failure after the open goes through this lambda, so the descriptor is closed and the
    // reason stored before returning false.
    const auto fail = [&](std::string reason) {
        ::close(fd);
        why = std::move(reason);
        return false;
    };
    struct stat st{};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("is a folder");
    // A regular file's reported size is checked before any read, so an oversized file is refused
    // without reading it.
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > most) return fail(too_large(most));

    // Pipes and devices have no size: read until the end, within the limit.
    std::string content;
    if (S_ISREG(st.st_mode)) content.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read cut short by a signal is retried rather than reported as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        if (content.size() + static_cast<std::size_t>(n) > most) return fail(too_large(most));
        content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    bytes = std::move(content);
    return true;
}

} // namespace formwick
