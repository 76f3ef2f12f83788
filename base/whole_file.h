// Reading a whole file into memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace formwick {

inline constexpr std::uintmax_t kAnyFileSize = std::numeric_limits<std::uintmax_t>::max();

// Reads the file at `path` into `bytes`. False, with the reason in `why`
// ("No such file or directory", "is a folder", "is larger than 1024
// bytes"), when it cannot be read whole; `bytes` is unchanged then. A file
// larger than `most` bytes is refused before it is read.
bool read_whole_file(const std::filesystem::path& path, std::string& bytes, std::string& why,
                     std::uintmax_t most = kAnyFileSize);

} // namespace formwick
