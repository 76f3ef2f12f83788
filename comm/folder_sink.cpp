/*
 * Stores each received file in the folder through one AtomicFile. open_file checks the name, the
 * folder and the free space, then opens a new file; write appends to it; close_file sets its time
 * and gives it the first free numbered name. Calls go open_file, any writes, then close_file or
 * abandon_file; the folder descriptor is opened once and kept until the sink is destroyed.
 */
#include "comm/folder_sink.h"

#include "comm/receive_names.h"

#include <cerrno>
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
    if (dir_ >= 0) ::close(dir_);
}

bool FolderSink::open_folder(std::string& reason) {
    // The folder is opened on the first file and reused for the rest of the batch.
    if (dir_ >= 0) return true;
    dir_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) reason = "cannot open the folder " + folder_.string() + ": " + error_text(errno);
    return dir_ >= 0;
}

bool FolderSink::open_file(const ymodem::FileHeader& header, std::string& reason) {
    // A file left open by an earlier header is abandoned before the next one starts.
    file_.abandon();
    name_ = safe_file_name(header.name, reason);
    if (name_.empty()) return false;
    if (!open_folder(reason)) return false;
    if (header.size) {
        struct statvfs fs {};
        // If fstatvfs fails the space check is skipped. The free space is f_bavail times f_frsize,
        // e.g. 1000 blocks of 4096 bytes give 4096000 bytes.
        if (::fstatvfs(dir_, &fs) == 0) {
            const std::uint64_t free = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
            if (*header.size > free) {
                reason = "it has " + std::to_string(*header.size) + " bytes and the disk has " + std::to_string(free) +
                         " bytes free";
                return false;
            }
        }
    }
    if (const FileResult opened = file_.open_new(folder_ / name_); !opened) {
        reason = "cannot write in " + folder_.string() + ": " + opened.why;
        return false;
    }
    mtime_ = header.stamp.mtime;
    return true;
}

bool FolderSink::write(std::span<const std::uint8_t> bytes, std::string& reason) {
    if (!file_.is_open()) {
        reason = "no file is open";
        return false;
    }
    const FileResult written =
        file_.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) reason = written.why;
    return bool(written);
}

bool FolderSink::close_file(std::string& stored, std::string& reason) {
    if (!file_.is_open()) {
        reason = "no file is open";
        return false;
    }
    if (mtime_) {
        // UTIME_OMIT leaves the access time as it is; only the modification time is set, in whole
        // seconds.
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*mtime_), 0}};
        ::futimens(file_.descriptor(), times); // a time that cannot be set is no failure
    }
    // Numbers are tried from 1 upward; only a Taken result moves on, and any other fault ends the
    // file with its reason.
    for (int n = 1; n <= kMostNumbers; ++n) {
        const std::string candidate = numbered_name(name_, n);
        // Never over a file that is there, nor through a link placed there.
        const FileResult named = file_.commit_new(candidate);
        if (named) {
            stored = candidate;
            return true;
        }
        if (named.fault == FileFault::Taken) continue;
        reason = named.fault == FileFault::CannotWrite ? named.why : "cannot name it " + candidate + ": " + named.why;
        return false;
    }
    // When every number up to kMostNumbers is taken, the written file is abandoned.
    file_.abandon();
    reason = "every name from " + name_ + " on is taken";
    return false;
}

void FolderSink::abandon_file() { file_.abandon(); }

} // namespace formwick
