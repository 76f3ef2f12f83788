// Reads a whole file, with its time and mode, to send it.
#pragma once

#include "comm/ymodem_header.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace formwick {

// The bytes of the regular file at `path`. False with the reason ("no such
// file", "not a regular file", "Permission denied", ...) otherwise.
bool read_file_bytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error);

// The modification time (whole seconds) and mode of the file at `path`;
// empty fields when it cannot be read.
ymodem::FileStamp file_stamp(const std::filesystem::path& path);

} // namespace formwick
