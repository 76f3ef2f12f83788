/*
 * Reads a key script file and parses it. Every parser message gets the file's path in front, and
 * the script's FILE and DEFINITION paths then start from the file's folder.
 */
#include "simulator/core/runner/key_script_file.h"

#include "base/whole_file.h"

namespace formwick {

namespace {

// Puts the file name in front of every message of the parser.
class PrefixSink final : public MessageSink {
public:
    PrefixSink(std::string prefix, MessageSink& out) : prefix_(std::move(prefix)), out_(out) {}
    void error(std::string_view message) override { out_.error(prefix_ + std::string(message)); }

private:
    std::string prefix_;
    MessageSink& out_;
};

} // namespace

bool read_key_script_file(const std::filesystem::path& path, KeyScript& script, MessageSink& sink) {
    std::string text, why;
    if (!read_whole_file(path, text, why)) {
        sink.error(path.string() + ": cannot read the key script: " + why);
        return false;
    }
    PrefixSink prefixed(path.string() + ": ", sink);
    // The folder is set before parsing, so a failed parse still leaves it filled in.
    script.folder = path.parent_path();
    return parse_key_script(text, script, prefixed);
}

} // namespace formwick
