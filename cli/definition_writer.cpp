/*
 * Writes definitions and text over an existing file. replace_file writes into a unique temporary
 * file beside the target, gives it the old permissions, syncs it and renames it over the target.
 * replace_definition sends JSON through that path and leaves application files to the builder.
 * holds_json_definition tells which of the two formats a file already holds.
 */
#include "cli/definition_writer.h"

#include "appfile/build_application.h"
#include "appfile/definition_json.h"
#include "cli/definition_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace formwick::cli {

namespace {

bool refuse(const std::filesystem::path& path, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    return false;
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        // A write interrupted by a signal is retried; any other error, or a write of zero bytes,
        // stops with false.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool holds_json_definition(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char c = 0;
    // Skips leading spaces, tabs, CR and LF. A missing file, an empty one or one of blanks only
    // makes the read fail, which gives false.
    while (in.get(c) && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
    }
    return in && c == '{';
}

bool replace_file(const std::filesystem::path& path, std::string_view content) {
    // mkstemp replaces the six X's in place, so the name is kept in a writable string. Being in
    // the target's folder keeps the rename on one file system.
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return refuse(path, std::string("cannot write beside it: ") + std::strerror(errno));
    // The new file keeps the old one's permissions; a new one gets the
    // usual ones for the user's umask.
    struct stat old {};
    mode_t mode = 0666;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is set to 0 and restored at once. For
        // example, umask 022 turns 0666 into 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    const bool written = write_all(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it. The message then uses the error of the write,
    // fchmod or fsync step that failed, or close's error when only close failed.
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        return refuse(path, std::string("cannot write: ") + std::strerror(written ? errno : error));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temp.c_str());
        return refuse(path, std::string("cannot replace: ") + std::strerror(renameError));
    }
    return true;
}

bool replace_definition(const std::filesystem::path& path, const CParameters& definition, bool json) {
    if (!json) return build_definition(definition, path); // the builder writes beside and renames itself
    std::string text;
    StderrSink sink;
    if (!definition_to_json(definition, text, sink)) return false;
    return replace_file(path, text);
}

} // namespace formwick::cli
