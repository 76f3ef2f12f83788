// The one way a file that someone keeps is written: beside it, then in its
// place, so that a failed or interrupted write leaves the old file whole.
//
//   1. A new file is made beside the target under a hidden name of this
//      writer's pattern (".NAME.formwick-N.part"), never through a link:
//      a symbolic link found at that name refuses the write.
//   2. The bytes are written and flushed to the disk.
//   3. The new file gets the old file's permissions (a new target the
//      usual ones of this process) and takes the target's name: replacing
//      it, or never replacing anything (commit_new), or through the
//      caller's own move (commit_by).
//   4. The folder is flushed, so the new name survives a power cut too.
//
// A write killed half-way leaves its temporary file; the next write of the
// same target removes every such file that no running write holds (each
// write holds a lock on its own). Several writes of one target may run at
// once: each takes the next free number.
//
// The target is where its symbolic links lead: the new file is made beside
// the file a link points to and takes that file's name, so the link stays
// a link (a dangling link gets the file it names). A pipe, a FIFO or a
// character device at the target (also one reached through a link, such as
// /dev/stdout) is not replaced but written through, as a shell's ">" would;
// so is a descriptor of this process named as /dev/fd/N or /proc/self/fd/N.
//
// A read-only target or a folder is refused before anything is written.
// Every refusal leaves the target as it was and no temporary file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace formwick {

// What stopped a write, for callers that word it their own way; `why` says
// it in plain words ("the file is read-only", "No space left on device").
enum class FileFault {
    None,
    IsFolder,      // the target is a folder
    ReadOnly,      // the target exists and is read-only
    CannotCreate,  // no new file could be made beside the target
    CannotWrite,   // writing or flushing failed: disk full, file too large, ...
    Taken,         // commit_new: a file of that name exists
    CannotReplace, // the new file could not take the target's name
};

struct FileResult {
    FileFault fault = FileFault::None;
    std::string why;
    explicit operator bool() const { return fault == FileFault::None; }
};

class AtomicFile {
public:
    AtomicFile() = default;
    // A write that was neither committed nor abandoned is abandoned.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts the new file of `target` (abandoning one started before),
    // following its links; a pipe or device there is opened to be written
    // through.
    FileResult open(const std::filesystem::path& target);
    // Starts a new file that will take a name of its own with commit_new:
    // `target` only says where it goes and what its temporary is called, and
    // whatever is at `target` is no refusal.
    FileResult open_new(const std::filesystem::path& target);
    FileResult write(std::string_view bytes);

    // Flushes the file and renames it over the target (a pipe or device:
    // closes it).
    FileResult commit();
    // Flushes the file and gives it the name `name` in the target's folder,
    // never over an existing file: Taken then, and the file stays open for
    // another name.
    FileResult commit_new(const std::string& name);
    // Flushes the file and lets `place` move it from `temporary` to where it
    // belongs (a move that must happen under the caller's own lock); `place`
    // says whether it did. The temporary file is removed when it did not.
    FileResult commit_by(const std::function<bool(const std::filesystem::path& temporary)>& place);
    // Removes the new file; the target is untouched.
    void abandon();

    bool is_open() const { return file_ >= 0; }
    // The target is a pipe or a device, written through rather than replaced.
    bool writes_through() const { return through_; }
    // The open new file, for metadata such as its modification time.
    int descriptor() const { return file_; }
    const std::filesystem::path& temporary() const { return temporary_; }

private:
    FileResult start(const std::filesystem::path& target, bool replacing);
    FileResult start_through(int descriptor);
    FileResult flush();
    void finish();
    void close_all();

    std::filesystem::path target_, temporary_;
    std::string temporary_name_;
    int folder_ = -1; // the target's folder, opened: every name is taken relative to it
    int file_ = -1;   // the new file, locked while it is written
    bool replace_mode_ = false; // the target existed: its mode is given to the new file
    bool through_ = false;      // file_ is the target itself (a pipe or a device)
    unsigned mode_ = 0;
};

// Replaces (or creates) `target` with `bytes` through an AtomicFile.
FileResult replace_file(const std::filesystem::path& target, std::string_view bytes);

// The hidden name of the `n`th temporary file of `target_name` (a file
// name, no folder), as the writer makes them; for tests that place
// something in the way.
std::string temporary_file_name(const std::string& target_name, int n);

} // namespace formwick
