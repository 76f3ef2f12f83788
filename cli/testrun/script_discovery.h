// Finding the key scripts `formwick-cli test` runs.
#pragma once

#include "model/messages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick::testrun {

// Every "*.keys" path (any case) under `paths`: a folder is searched with
// its subfolders (hidden ones, such as ".git", left out), a file is taken as
// it is. A folder, a link that leads nowhere or anything else named like a
// script is found too, for the run to skip with a word. Only scripts whose shown path holds `filter` are kept (every one for
// an empty filter). Sorted, each once. A path that does not exist is
// reported; false then.
bool find_test_scripts(const std::vector<std::filesystem::path>& paths, const std::string& filter,
                       std::vector<std::filesystem::path>& scripts, MessageSink& sink);

// The file name's extension in lower case (".keys", ".json").
std::string lower_extension(const std::filesystem::path& path);

// How a path is shown: relative to the current folder when it lies below
// it, else as it is; "/" between folders.
std::string shown_path(const std::filesystem::path& path);

} // namespace formwick::testrun
