// Which definition a test script runs, and loading each definition once
// however many scripts test it.
#pragma once

#include "model/messages.h"
#include "model/parameters.h"
#include "simulator/core/runner/key_script.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace formwick::testrun {

// The definition the script names with DEFINITION, else the only definition
// file (".json" or ".HIX", any case) in the script's folder. Empty, with
// `error` set, when the named file is missing or the folder holds none or
// several.
std::filesystem::path find_test_definition(const KeyScript& script, std::string& error);

// Definitions already read, by path; safe to use from several threads.
class DefinitionCache {
public:
    // The definition at `path`, read on first use; null, with the reasons
    // in `sink`, when it is refused (and again each time it is asked for).
    std::shared_ptr<const CParameters> load(const std::filesystem::path& path, MessageSink& sink);

private:
    std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<const CParameters>> loaded_;
};

} // namespace formwick::testrun
