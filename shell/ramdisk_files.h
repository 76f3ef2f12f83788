// The terminal's files as the desktop shows and changes them: the list of
// the RAM disk folder with sizes, times and line counts, and files copied in
// or taken out while the runtime may be using the RAM disk.
//
// A file copied in is written to a hidden file beside its place and renamed
// into place only when complete, and only while the runtime does not hold a
// file of that name open: the runtime never sees half a file and never
// loses what it is writing.
#pragma once

#include "simulator/core/ramdisk/ram_disk.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace formwick {

struct RamDiskFile {
    std::string name;
    long long size = 0;
    std::time_t modified = 0;
    long long lines = 0; // line ends, plus a last line without one
};

// The plain files of `folder` (hidden files, where copies are made, left
// out), sorted by name in any case.
std::vector<RamDiskFile> list_ramdisk_files(const std::filesystem::path& folder);
long long count_lines(const std::filesystem::path& file);

// The name of the file in `folder` that `name` finds (any case), if any.
std::optional<std::string> ramdisk_file_named(const std::filesystem::path& folder, const std::string& name);

// Why the terminal cannot use `name` as a file name, or empty when it can.
std::string ramdisk_name_refusal(const std::string& name);

enum class RamDiskChange { Done, Busy, Failed };

// Copies `source` onto the RAM disk as `name`, replacing a file of that name.
// Busy (nothing changed) while the runtime holds it; Failed with `why`.
RamDiskChange copy_onto_ramdisk(CRamDisk& ramdisk, const std::filesystem::path& source, const std::string& name,
                                std::string& why);
// Removes `name` unless the runtime holds it.
RamDiskChange remove_from_ramdisk(CRamDisk& ramdisk, const std::string& name, std::string& why);

} // namespace formwick

namespace formwick {
// Names, sizes and write times of the folder's files in one text: it changes
// whenever the list shown would, and costs no file reads.
std::string ramdisk_signature(const std::filesystem::path& folder);
} // namespace formwick
