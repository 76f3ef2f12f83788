#include "base/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formwick {

namespace fs = std::filesystem;

namespace {

// Room for the pattern around a long name within the 255 bytes of a name.
constexpr std::size_t kNamePartLimit = 200;
constexpr int kMostTemporaries = 1000;
constexpr const char* kPatternMiddle = ".formwick-";
constexpr const char* kPatternEnd = ".part";

std::string error_text(int error) { return std::strerror(error); }

FileResult fault(FileFault kind, std::string why) { return {kind, std::move(why)}; }

std::string name_part(const std::string& target_name) { return target_name.substr(0, kNamePartLimit); }

// True when `name` is one of the temporary names of `target_name`.
bool temporary_of(const std::string& name, const std::string& target_name) {
    const std::string head = "." + name_part(target_name) + kPatternMiddle;
    const std::string_view tail = kPatternEnd;
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) return false;
    const std::string_view number(name.data() + head.size(), name.size() - head.size() - tail.size());
    return number.find_first_not_of("0123456789") == std::string_view::npos;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary files of `target_name` in the folder that no write
// holds: those a killed write left behind.
void remove_stale(int folder, const std::string& target_name) {
    const int listing = ::dup(folder);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!temporary_of(name, target_name)) continue;
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue; // a link, or nothing this process may open: left alone
        struct stat held{}, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(held, named))
            ::unlinkat(folder, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// A descriptor of this process named as a file ("/dev/fd/1",
// "/proc/self/fd/1", what /dev/stdout leads to): its number, else -1.
int process_descriptor(const std::string& path) {
    const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                    "/proc/" + std::to_string(::getpid()) + "/fd/"};
    for (const std::string& prefix : prefixes) {
        if (!path.starts_with(prefix)) continue;
        const std::string number = path.substr(prefix.size());
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stoi(number);
    }
    return -1;
}

// Where the symbolic links at a path lead: the path that is no link (it may
// not exist), or a descriptor of this process.
struct LinkEnd {
    fs::path path;
    int descriptor = -1;
    bool loop = false; // too many links
};

LinkEnd follow_links(fs::path path) {
    constexpr int kMostLinks = 40; // as the kernel allows
    for (int links = 0; links <= kMostLinks; ++links) {
        if (const int fd = process_descriptor(path.string()); fd >= 0) return {path, fd};
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {path};
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return {path};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return {path, -1, true};
}

} // namespace

std::string temporary_file_name(const std::string& target_name, int n) {
    return "." + name_part(target_name) + kPatternMiddle + std::to_string(n) + kPatternEnd;
}

AtomicFile::~AtomicFile() { abandon(); }

FileResult AtomicFile::open(const fs::path& target) {
    abandon();
    const LinkEnd end = follow_links(target);
    if (end.loop) return fault(FileFault::CannotCreate, "too many symbolic links");
    if (end.descriptor >= 0) return start_through(::fcntl(end.descriptor, F_DUPFD_CLOEXEC, 0));
    struct stat st{};
    if (::stat(end.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A pipe or a terminal is written through, as a shell would; nothing
        // else that is not a file is replaced by one.
        if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
            return fault(FileFault::CannotCreate, "is not a file, a pipe or a character device");
        return start_through(::open(end.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    }
    return start(end.path, true);
}

FileResult AtomicFile::start_through(int descriptor) {
    if (descriptor < 0) return fault(FileFault::CannotCreate, error_text(errno));
    file_ = descriptor;
    through_ = true;
    return {};
}

FileResult AtomicFile::open_new(const fs::path& target) { return start(target, false); }

FileResult AtomicFile::start(const fs::path& target, bool replacing) {
    abandon();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return fault(FileFault::IsFolder, "is a folder");
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return fault(FileFault::CannotCreate, error_text(errno));
    const auto refuse = [this](FileFault kind, std::string why) {
        abandon();
        return fault(kind, std::move(why));
    };

    struct stat old{};
    replace_mode_ = replacing && ::fstatat(folder_, name.c_str(), &old, 0) == 0;
    if (replace_mode_ && S_ISDIR(old.st_mode)) return refuse(FileFault::IsFolder, "is a folder");
    // A read-only file is not replaced, even where the folder would allow it.
    if (replace_mode_ && (old.st_mode & S_IWUSR) == 0) return refuse(FileFault::ReadOnly, "the file is read-only");
    mode_ = old.st_mode & 07777;

    remove_stale(folder_, name);
    for (int n = 1; n <= kMostTemporaries; ++n) {
        const std::string candidate = temporary_file_name(name, n);
        const int fd = ::openat(folder_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) return refuse(FileFault::CannotCreate, error_text(errno));
            struct stat there{};
            if (::fstatat(folder_, candidate.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(there.st_mode))
                return refuse(FileFault::CannotCreate, "a symbolic link is in the way at " + candidate);
            continue; // another write of the same target holds this one
        }
        // Locked at once; a sweep that removed it before the lock leaves a
        // file without a name, so check the name still leads to it.
        struct stat held{}, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
            ::fstatat(folder_, candidate.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(held, named)) {
            ::close(fd);
            continue;
        }
        file_ = fd;
        target_ = target;
        temporary_name_ = candidate;
        temporary_ = folder / candidate;
        return {};
    }
    return refuse(FileFault::CannotCreate, "too many writes of " + name + " at once");
}

FileResult AtomicFile::write(std::string_view bytes) {
    if (file_ < 0) return fault(FileFault::CannotWrite, "no file is open");
    while (!bytes.empty()) {
        const ssize_t n = ::write(file_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            abandon();
            return fault(FileFault::CannotWrite, error_text(error));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

FileResult AtomicFile::flush() {
    if (file_ < 0) return fault(FileFault::CannotWrite, "no file is open");
    if (through_) return {}; // a pipe or a device keeps no file to flush
    // On the disk before it takes a name, so a crash leaves the old file or
    // the whole new one.
    if ((replace_mode_ && ::fchmod(file_, mode_) != 0) || ::fsync(file_) != 0) {
        const int error = errno;
        abandon();
        return fault(FileFault::CannotWrite, error_text(error));
    }
    return {};
}

FileResult AtomicFile::commit() {
    if (FileResult flushed = flush(); !flushed) return flushed;
    if (through_) {
        close_all();
        return {};
    }
    const std::string name = target_.filename().string();
    if (::renameat(folder_, temporary_name_.c_str(), folder_, name.c_str()) != 0) {
        const int error = errno;
        abandon();
        return fault(FileFault::CannotReplace, error_text(error));
    }
    finish();
    return {};
}

FileResult AtomicFile::commit_new(const std::string& name) {
    if (through_) return fault(FileFault::CannotReplace, "a pipe or a device takes no name");
    // A new name: the usual mode, whatever the file of the target's name has.
    replace_mode_ = false;
    if (FileResult flushed = flush(); !flushed) return flushed;
    int done = ::renameat2(folder_, temporary_name_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE);
    if (done != 0 && errno == EINVAL) {
        // A file system that cannot rename so may still link, which never
        // replaces either.
        done = ::linkat(folder_, temporary_name_.c_str(), folder_, name.c_str(), 0);
        if (done == 0) ::unlinkat(folder_, temporary_name_.c_str(), 0);
    }
    if (done != 0) {
        if (errno == EEXIST) return fault(FileFault::Taken, name + " exists");
        const int error = errno;
        abandon();
        return fault(FileFault::CannotReplace, error_text(error));
    }
    finish();
    return {};
}

FileResult AtomicFile::commit_by(const std::function<bool(const fs::path& temporary)>& place) {
    if (through_) return fault(FileFault::CannotReplace, "a pipe or a device takes no name");
    if (FileResult flushed = flush(); !flushed) return flushed;
    if (!place(temporary_)) {
        abandon();
        return fault(FileFault::CannotReplace, "not placed");
    }
    finish();
    return {};
}

void AtomicFile::finish() {
    // The new name on the disk too.
    if (folder_ >= 0) ::fsync(folder_);
    close_all();
}

void AtomicFile::abandon() {
    // Removed while still locked, so no sweep sees it half-way.
    if (file_ >= 0 && folder_ >= 0 && !through_) ::unlinkat(folder_, temporary_name_.c_str(), 0);
    close_all();
}

void AtomicFile::close_all() {
    if (file_ >= 0) ::close(file_);
    if (folder_ >= 0) ::close(folder_);
    file_ = folder_ = -1;
    through_ = false;
    temporary_name_.clear();
    temporary_.clear();
}

FileResult replace_file(const fs::path& target, std::string_view bytes) {
    AtomicFile file;
    if (FileResult opened = file.open(target); !opened) return opened;
    if (FileResult written = file.write(bytes); !written) return written;
    return file.commit();
}

} // namespace formwick
