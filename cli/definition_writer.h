// Writing a definition or a text file over the old one for the commands:
// the new content goes to a file beside the target, is flushed to the disk
// and renamed over it, so on any failure (full disk, a folder that cannot be
// written) the old file is as it was and stderr says why.
#pragma once

#include "model/parameters.h"

#include <filesystem>
#include <string_view>

namespace formwick::cli {

// True when the file holds a JSON definition (its first character that is
// not blank is '{'); an application file otherwise.
bool holds_json_definition(const std::filesystem::path& path);

// Writes `content` to `path` as described above; false with the reason on
// stderr.
bool replace_file(const std::filesystem::path& path, std::string_view content);

// Writes `definition` to `path` as canonical JSON or as an application file,
// as described above; false with the reason on stderr.
bool replace_definition(const std::filesystem::path& path, const CParameters& definition, bool json);

} // namespace formwick::cli
