/*
 * Collects the key script paths a test run plays. Folders are walked recursively with hidden
 * subfolders pruned, and named files are taken as given. The paths are then normalized, sorted,
 * made unique and filtered by their shown path. shown_path also gives the name each result is
 * reported under.
 */
#include "cli/testrun/script_discovery.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace formwick::testrun {

namespace fs = std::filesystem;

namespace {

void add_folder(const fs::path& folder, std::vector<fs::path>& found) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    // An error from the iterator or from is_directory ends the walk of this folder, while folders
    // denied to the user are passed over.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const bool hiddenFolder = it->is_directory(ec) && path.filename().string().starts_with(".");
        if (hiddenFolder) {
            // Drops the hidden folder's whole subtree but keeps walking its siblings.
            it.disable_recursion_pending();
            continue;
        }
        // Whatever is named like a script is kept, so a folder or a link that
        // leads nowhere gets its line saying it was skipped.
        if (lower_extension(path) == ".keys") found.push_back(path.lexically_normal());
    }
}

} // namespace

std::string lower_extension(const fs::path& path) {
    std::string ext = path.extension().string();
    // Cast to unsigned char first, because std::tolower of a negative char is undefined.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string shown_path(const fs::path& path) {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    const fs::path relative = absolute.lexically_relative(here);
    // With /work current, /work/tests/a.keys shows as "tests/a.keys"; /other/a.keys would give
    // "../other/a.keys", so it is shown as given instead.
    if (!ec && !relative.empty() && *relative.begin() != "..") return relative.generic_string();
    return path.lexically_normal().generic_string();
}

bool find_test_scripts(const std::vector<fs::path>& paths, const std::string& filter, std::vector<fs::path>& scripts,
                       MessageSink& sink) {
    std::vector<fs::path> found;
    bool ok = true;
    for (const fs::path& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec))
            add_folder(path, found);
        else if (fs::is_regular_file(path, ec))
            found.push_back(path.lexically_normal());
        else {
            sink.error(path.string() + ": no such file or folder");
            ok = false;
        }
    }
    std::sort(found.begin(), found.end());
    // Duplicates merge here: a folder "tests" and a file "./tests/a.keys" both yield
    // "tests/a.keys".
    found.erase(std::unique(found.begin(), found.end()), found.end());
    scripts.clear();
    for (fs::path& path : found)
        if (filter.empty() || shown_path(path).find(filter) != std::string::npos) scripts.push_back(std::move(path));
    return ok;
}

} // namespace formwick::testrun
