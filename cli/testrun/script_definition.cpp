/*
 * Picks the definition file a key script runs and loads each definition once. Scripts share the
 * parsed result through a cache keyed by path and guarded by a mutex.
 */
#include "cli/testrun/script_definition.h"

#include "appfile/definition_file.h"
#include "cli/testrun/script_discovery.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace formwick::testrun {

namespace fs = std::filesystem;

fs::path find_test_definition(const KeyScript& script, std::string& error) {
    std::error_code ec;
    if (!script.definition.empty()) {
        const fs::path named = script_definition_path(script);
        if (fs::is_regular_file(named, ec)) return named;
        error = "its DEFINITION \"" + script.definition + "\" is not there";
        return {};
    }
    const fs::path folder = script.folder.empty() ? fs::path(".") : script.folder;
    std::vector<fs::path> found;
    // An unreadable folder ends the loop with nothing found, so it reports that no definition is
    // beside the script.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if ((lower_extension(entry.path()) == ".json" || lower_extension(entry.path()) == ".hix") && entry.is_regular_file(ec)) found.push_back(entry.path());
    // Sorted so the candidate list in the error reads the same on every run.
    std::sort(found.begin(), found.end());
    if (found.size() == 1) return found[0];
    if (found.empty()) {
        error = "no definition beside it; name one with DEFINITION \"file.json\"";
        return {};
    }
    error = "more than one definition beside it (";
    for (std::size_t i = 0; i < found.size(); ++i) error += (i ? ", " : "") + found[i].filename().string();
    error += "); name one with DEFINITION";
    return {};
}

std::shared_ptr<const CParameters> DefinitionCache::load(const fs::path& path, MessageSink& sink) {
    std::error_code ec;
    // Keyed by the canonical path, so "defs/a.json" and "./defs/a.json" share one entry; if
    // canonicalizing fails, the absolute path is the key.
    fs::path key = fs::weakly_canonical(path, ec);
    if (ec) key = fs::absolute(path, ec);
    // The lock is held through the read, so simultaneous requests read a definition once; a
    // refused one is never stored and is read again.
    std::lock_guard lock(mutex_);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    auto definition = std::make_shared<CParameters>();
    if (!read_definition(path, *definition, sink)) return nullptr;
    loaded_.emplace(key, definition);
    return definition;
}

} // namespace formwick::testrun
