#include "comm/folder_sink.h"

#include "comm/receive_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace formwick {

namespace {

constexpr int kMostNumbers = 9999; // "Data1 (9999).txt" is the last name tried

std::string error_text(int error) { return std::strerror(error); }

} // namespace

FolderSink::FolderSink(std::filesystem::path folder) : folder_(std::move(folder)) {}

FolderSink::~FolderSink() {
    drop_part();
    if (dir_ >= 0) ::close(dir_);
}

bool FolderSink::open_folder(std::string& reason) {
    if (dir_ >= 0) return true;
    dir_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) reason = "cannot open the folder " + folder_.string() + ": " + error_text(errno);
    return dir_ >= 0;
}

bool FolderSink::open_file(const ymodem::FileHeader& header, std::string& reason) {
    drop_part();
    name_ = safe_file_name(header.name, reason);
    if (name_.empty()) return false;
    if (!open_folder(reason)) return false;
    if (header.size) {
        struct statvfs fs {};
        if (::fstatvfs(dir_, &fs) == 0) {
            const std::uint64_t free = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
            if (*header.size > free) {
                reason = "it has " + std::to_string(*header.size) + " bytes and the disk has " + std::to_string(free) +
                         " bytes free";
                return false;
            }
        }
    }
    for (int n = 1; n <= kMostNumbers; ++n) {
        part_ = numbered_name(name_, n) + ".part";
        file_ = ::openat(dir_, part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file_ >= 0) {
            mtime_ = header.stamp.mtime;
            return true;
        }
        if (errno != EEXIST) {
            reason = "cannot write in " + folder_.string() + ": " + error_text(errno);
            return false;
        }
    }
    reason = "every name from " + part_ + " on is taken";
    return false;
}

bool FolderSink::write(std::span<const std::uint8_t> bytes, std::string& reason) {
    if (file_ < 0) {
        reason = "no file is open";
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(file_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = error_text(n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool FolderSink::close_file(std::string& stored, std::string& reason) {
    if (file_ < 0) {
        reason = "no file is open";
        return false;
    }
    if (::fsync(file_) != 0 || ::close(file_) != 0) {
        file_ = -1;
        reason = error_text(errno);
        return false;
    }
    file_ = -1;
    if (mtime_) {
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*mtime_), 0}};
        ::utimensat(dir_, part_.c_str(), times, AT_SYMLINK_NOFOLLOW); // a time that cannot be set is no failure
    }
    for (int n = 1; n <= kMostNumbers; ++n) {
        const std::string candidate = numbered_name(name_, n);
        // Never over a file that is there: both calls fail when the name is
        // taken. A file system that cannot rename so may still link.
        int done = ::renameat2(dir_, part_.c_str(), dir_, candidate.c_str(), RENAME_NOREPLACE);
        if (done != 0 && errno == EINVAL) {
            done = ::linkat(dir_, part_.c_str(), dir_, candidate.c_str(), 0);
            if (done == 0) ::unlinkat(dir_, part_.c_str(), 0);
        }
        if (done == 0) {
            part_.clear();
            stored = candidate;
            return true;
        }
        if (errno != EEXIST) {
            reason = "cannot name it " + candidate + ": " + error_text(errno);
            return false;
        }
    }
    reason = "every name from " + name_ + " on is taken";
    return false;
}

void FolderSink::abandon_file() { drop_part(); }

void FolderSink::drop_part() {
    if (file_ >= 0) ::close(file_);
    file_ = -1;
    if (!part_.empty() && dir_ >= 0) ::unlinkat(dir_, part_.c_str(), 0);
    part_.clear();
}

} // namespace formwick
