/*
 * Finds the web terminal module by checking candidate paths in order and returning the first one
 * that is a regular file.
 */
#include "web/page/web_module_file.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace formwick::web {

std::optional<std::filesystem::path> find_web_module(const std::filesystem::path& program) {
    std::vector<std::filesystem::path> places;
    // A module named in the environment is the only one looked at.
    if (const char* chosen = std::getenv("FORMWICK_WEB_MODULE"); chosen && *chosen) {
        places.emplace_back(chosen);
    } else {
        places.emplace_back(FORMWICK_WEB_MODULE_BUILT);
        // A path relative to the program: one in prefix/bin looks in prefix/share/formwick.
        if (!program.empty()) places.push_back(program.parent_path() / "../share/formwick/formwick-web.js");
        places.emplace_back("/usr/share/formwick/formwick-web.js");
    }
    for (const std::filesystem::path& place : places) {
        std::error_code ec;
        // With the error_code form, a missing or unreadable path counts as not found instead of
        // throwing.
        if (std::filesystem::is_regular_file(place, ec)) return place;
    }
    return std::nullopt;
}

const char* web_module_missing_help() {
    return "the web terminal module is not built: install Emscripten (bash scripts/install-deps.sh web) "
           "and build again (bash scripts/build.sh build)";
}

} // namespace formwick::web
