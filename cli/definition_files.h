// Reading and writing definitions for the commands, through the one
// definition-file API (appfile/definition_file.h), with every message on
// stderr.
#pragma once

#include "model/messages.h"
#include "model/parameters.h"

#include <filesystem>
#include <string>

namespace formwick::cli {

// Prints every message on stderr, one per line.
class StderrSink final : public MessageSink {
public:
    void error(std::string_view message) override;
};

// Loads an application file or a JSON definition. False, with the reason on
// stderr, when the file is refused.
bool load_definition(const std::filesystem::path& path, CParameters& parameters);
// Builds an application file; false with the reason on stderr (the old file
// is then as it was).
bool build_definition(const CParameters& parameters, const std::filesystem::path& path);
// Writes text to a file (beside it and renamed over it), or to stdout for
// an empty path.
bool write_text(const std::filesystem::path& path, const std::string& text);

} // namespace formwick::cli
