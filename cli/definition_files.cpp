/*
 * Wraps the definition-file API for the commands. Each call makes a local StderrSink, so every
 * message the API reports becomes a line on stderr, and each call returns the API's own success
 * value.
 */
#include "cli/definition_files.h"

#include "appfile/definition_file.h"

#include <cstdio>

namespace formwick::cli {

void StderrSink::error(std::string_view message) {
    // A string_view need not end in a null, so its length is passed as the precision of %.*s.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

bool load_definition(const std::filesystem::path& path, CParameters& parameters) {
    StderrSink sink;
    return read_definition(path, parameters, sink);
}

bool build_definition(const CParameters& parameters, const std::filesystem::path& path) {
    StderrSink sink;
    return write_definition(path, parameters, DefinitionFormat::Hix, sink);
}

bool write_text(const std::filesystem::path& path, const std::string& text) {
    // An empty path means stdout. Success then rests on the flush, which reports a write error
    // that buffering held back.
    if (path.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0;
    }
    StderrSink sink;
    return write_file_atomically(path, text, sink);
}

} // namespace formwick::cli
