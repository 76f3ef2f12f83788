#include "collect/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formwick {

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
}

bool ReplacingFile::fail(const std::string& what) {
    error_ = target_.string() + ": " + what + ": " + std::strerror(errno);
    return false;
}

bool ReplacingFile::open(const std::filesystem::path& target) {
    target_ = target;
    std::string name = target.string() + ".XXXXXX";
    fd_ = ::mkstemp(name.data()); // O_EXCL: never a link of someone else's
    if (fd_ < 0) return fail("cannot be created");
    temporary_ = name;
    return true;
}

bool ReplacingFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot be written");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReplacingFile::commit() {
    struct stat st {};
    const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~[] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }());
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) return fail("cannot be written");
    if (::close(fd_) != 0) {
        fd_ = -1;
        ::unlink(temporary_.c_str());
        return fail("cannot be written");
    }
    fd_ = -1;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int e = errno;
        ::unlink(temporary_.c_str());
        errno = e;
        return fail("cannot be replaced");
    }
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace formwick
