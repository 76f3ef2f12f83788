/*
 * Lists, finds, checks, copies onto and removes the terminal's RAM disk files. Listing and lookup
 * walk the folder with directory_iterator and compare names ignoring case. copy_onto_ramdisk
 * writes an AtomicFile and lets CRamDisk::put_file move it into place, then maps the outcome to
 * Done, Busy or Failed. remove_from_ramdisk maps remove_closed the same way. ramdisk_signature is
 * a cheap text to compare between listings.
 */
#include "shell/ramdisk_files.h"

#include "base/atomic_file.h"
#include "base/whole_file.h"
#include "model/file_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formwick {

namespace fs = std::filesystem;

namespace {

std::u16string widened(const std::string& name) {
    // Names the terminal takes are plain ASCII; anything else is refused
    // by the rule as it stands in for a character it does not take.
    std::u16string wide;
    // Each byte of 0x80 or above becomes '<'. For example, the two UTF-8 bytes of "é.txt" turn it
    // into "<<.txt", which the rule refuses.
    for (unsigned char c : name) wide += c < 0x80 ? char16_t(c) : u'<';
    return wide;
}

} // namespace

long long count_lines(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as zero lines.
    if (fd < 0) return 0;
    long long lines = 0;
    // Starting at '\n' makes an empty file count 0. "a\nb" counts one line end plus 1, which is 2,
    // and "a\n" counts 1.
    char last = '\n';
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        lines += std::count(buffer, buffer + n, '\n');
        last = buffer[n - 1];
    }
    ::close(fd);
    return lines + (last != '\n' ? 1 : 0);
}

std::vector<RamDiskFile> list_ramdisk_files(const fs::path& folder) {
    std::vector<RamDiskFile> files;
    std::error_code ec;
    // An error opening or stepping the folder ends the loop quietly. A missing folder gives an
    // empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat st{};
        // Names starting with a dot are skipped, which covers the hidden copies. lstat does not
        // follow links, so only regular files themselves are listed.
        if (name.empty() || name[0] == '.' || ::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        files.push_back({name, static_cast<long long>(st.st_size), st.st_mtime, count_lines(it->path())});
    }
    // std::sort is not stable, so names that differ only in case come out in no fixed order.
    std::sort(files.begin(), files.end(),
              [](const RamDiskFile& a, const RamDiskFile& b) { return ::strcasecmp(a.name.c_str(), b.name.c_str()) < 0; });
    return files;
}

std::optional<std::string> ramdisk_file_named(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        // The first match in directory order is returned, spelt as it is on disk.
        if (::strcasecmp(found.c_str(), name.c_str()) == 0) return found;
    }
    return std::nullopt;
}

std::string ramdisk_name_refusal(const std::string& name) {
    // An empty name is refused. Otherwise both the character rule and ramdisk_name_valid must
    // accept it.
    if (!name.empty() && file_name_allowed(widened(name)) && ramdisk_name_valid(name.c_str())) return {};
    return name + " cannot be used.\nThe terminal takes names of at most 8 characters, a dot and at most 3 more, "
                  "without spaces or < > : \" / \\ |.";
}

RamDiskChange copy_onto_ramdisk(CRamDisk& ramdisk, const fs::path& source, const std::string& name, std::string& why) {
    // Busy is checked before the source is read, so nothing is written for a file the runtime
    // holds.
    if (ramdisk.file_open(name)) return RamDiskChange::Busy;
    std::string bytes;
    if (!read_whole_file(source, bytes, why)) {
        why = source.string() + ": " + why;
        return RamDiskChange::Failed;
    }
    // Written beside, then moved in by the RAM disk itself, which finds the
    // file of that name in any case and refuses one the runtime holds open.
    AtomicFile copy;
    FileResult done = copy.open(ramdisk.folder() / name);
    if (done) done = copy.write(bytes);
    if (!done) {
        why = name + ": " + done.why;
        return RamDiskChange::Failed;
    }
    std::optional<int> put; // not asked when the copy could not be flushed
    // The commit succeeds only when put_file returns 0. Its result is kept to tell busy from other
    // refusals.
    done = copy.commit_by([&](const fs::path& prepared) { return (put = ramdisk.put_file(prepared, name)) == 0; });
    if (done) return RamDiskChange::Done;
    if (put == CRamDisk::kFileBusy) return RamDiskChange::Busy;
    // An empty put means the copy failed before put_file was asked, so the copy's own reason is
    // given.
    why = name + ": " + (put ? "cannot be put on the RAM disk" : done.why);
    return RamDiskChange::Failed;
}

RamDiskChange remove_from_ramdisk(CRamDisk& ramdisk, const std::string& name, std::string& why) {
    const int removed = ramdisk.remove_closed(name);
    if (removed == 0) return RamDiskChange::Done;
    if (removed == CRamDisk::kFileBusy) return RamDiskChange::Busy;
    // An errno of 0 is reported as ENOENT's text.
    why = name + ": " + std::strerror(errno ? errno : ENOENT);
    return RamDiskChange::Failed;
}

} // namespace formwick

namespace formwick {

std::string ramdisk_signature(const std::filesystem::path& folder) {
    std::string signature;
    std::error_code ec;
    // Unlike the listing, this includes dot-files and entries of every kind. It also uses
    // nanosecond times, so a rewrite within the same second still changes it.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st{};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        signature += it->path().filename().string() + '\n' + std::to_string(st.st_size) + ' ' +
                     std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + '\n';
    }
    return signature;
}

} // namespace formwick
