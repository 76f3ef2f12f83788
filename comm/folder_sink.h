// Received files into one folder, safely:
//
// - a file takes the last plain part of the name it was sent under
//   (receive_names.h); a name with nothing plain left is refused;
// - a file that exists is never replaced: the new one takes the next free
//   numbered name ("Data1 (2).txt");
// - a file is written through the one atomic writer (base/atomic_file.h),
//   as a hidden ".NAME.formwick-N.part", and takes its name only once it is
//   whole and on the disk; a file that breaks off is removed, so nothing is
//   ever left under a name that looks complete;
// - a file whose header size is more than the free space of the disk is
//   refused before anything is written;
// - the file keeps the sender's modification time; its permissions are
//   this user's usual ones, not the sender's.
//
// Every name is opened relative to the folder itself, never through a path
// that a link could lead elsewhere.
#pragma once

#include "base/atomic_file.h"
#include "comm/receive_sink.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace formwick {

class FolderSink final : public ReceiveSink {
  public:
    explicit FolderSink(std::filesystem::path folder);
    ~FolderSink() override;
    FolderSink(const FolderSink&) = delete;
    FolderSink& operator=(const FolderSink&) = delete;

    bool open_file(const ymodem::FileHeader& header, std::string& reason) override;
    bool write(std::span<const std::uint8_t> bytes, std::string& reason) override;
    bool close_file(std::string& stored, std::string& reason) override;
    void abandon_file() override;

    const std::filesystem::path& folder() const { return folder_; }

  private:
    bool open_folder(std::string& reason);

    std::filesystem::path folder_;
    int dir_ = -1;    // the folder, opened
    AtomicFile file_; // the file being written
    std::string name_;
    std::optional<std::int64_t> mtime_;
};

} // namespace formwick
