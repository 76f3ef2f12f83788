/*
 * Finds the template folder, reads its list of templates, and copies one template out to a new
 * definition with its data files and renamed tests beside it. list_templates turns each
 * name-tab-description line of templates.txt into an AppTemplate. files_of splits a template
 * folder's other regular files into tests (".keys") and data files, both sorted. write_template
 * reads the definition, plans every companion file in memory, refuses if a planned file already
 * exists, and only then writes the definition followed by the companions.
 */
#include "appfile/app_templates.h"

#include "appfile/definition_file.h"
#include "base/whole_file.h"
#include "model/parameters.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace formwick {

namespace fs = std::filesystem;

namespace {

// The reason read_whole_file gives is dropped; each caller words its own error naming the file.
bool read_text(const fs::path& path, std::string& text) {
    std::string why;
    return read_whole_file(path, text, why);
}

// Every occurrence of `from` in `text` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Searching resumes just past the inserted text, so a `to` that contains `from` is not
    // replaced again: replacing "a.json" by "ba.json" in "a.json a.json" gives "ba.json ba.json".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<fs::path> files_of(const AppTemplate& t, bool tests) {
    std::vector<fs::path> found;
    std::error_code ec;
    // A folder that cannot be opened sets ec and yields no entries, so both lists come back empty
    // instead of throwing.
    for (const auto& entry : fs::directory_iterator(t.folder, ec)) {
        const fs::path& p = entry.path();
        // The definition is neither a data file nor a test; directories and other non-regular
        // entries are skipped.
        if (!entry.is_regular_file(ec) || p == t.definition()) continue;
        // A file is a test exactly when its extension is ".keys", so every remaining file lands in
        // one of the two lists.
        if ((p.extension() == ".keys") == tests) found.push_back(p);
    }
    // The sorted order is what write_template numbers the tests by: the first sorted ".keys" file
    // becomes test 1.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

fs::path templates_folder(const fs::path& programFolder) {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("FORMWICK_TEMPLATES"); env && *env) return env;
    std::error_code ec;
    const fs::path installed = programFolder.parent_path() / "share" / "formwick" / "templates";
    // The installed folder counts only when its templates.txt is a regular file; otherwise the
    // build-time source path is used.
    if (fs::is_regular_file(installed / "templates.txt", ec)) return installed;
    return FORMWICK_TEMPLATES_SOURCE;
}

bool list_templates(const fs::path& folder, std::vector<AppTemplate>& templates, MessageSink& sink) {
    // Cleared first; on a refusal the templates read before the faulty line stay in the vector.
    templates.clear();
    std::string text;
    if (!read_text(folder / "templates.txt", text)) {
        sink.error("cannot read the list of templates " + (folder / "templates.txt").string());
        return false;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Strips the CR of a CR LF line so no name or description ends in '\r'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.find('\t');
        // Empty lines and lines without a tab are skipped silently; only the first tab splits, so
        // a description may hold more tabs.
        if (line.empty() || tab == std::string::npos) continue;
        // The name before the tab is also the subfolder of `folder` and, through definition(), the
        // stem of its JSON file.
        AppTemplate t{line.substr(0, tab), line.substr(tab + 1), folder / line.substr(0, tab)};
        std::error_code ec;
        if (!fs::is_regular_file(t.definition(), ec)) {
            sink.error("the template " + t.name + " has no definition " + t.definition().string());
            return false;
        }
        templates.push_back(std::move(t));
    }
    return true;
}

std::vector<fs::path> template_data_files(const AppTemplate& t) { return files_of(t, false); }

std::vector<fs::path> template_tests(const AppTemplate& t) { return files_of(t, true); }

bool write_template(const AppTemplate& t, const fs::path& out, MessageSink& sink) {
    CParameters definition;
    // The definition is read and checked before anything is planned, so a template whose
    // definition is refused writes nothing.
    if (!read_definition(t.definition(), definition, sink)) return false;
    const fs::path folder = out.parent_path();
    const std::string stem = out.stem().string();
    struct Planned {
        fs::path path;
        std::string bytes;
    };
    std::vector<Planned> beside;
    for (const fs::path& data : template_data_files(t)) {
        // A list file lying in the template folder is not copied beside the new definition.
        if (data.filename() == "templates.txt") continue;
        Planned p{folder / data.filename(), {}};
        if (!read_text(data, p.bytes)) {
            sink.error("cannot read " + data.string());
            return false;
        }
        beside.push_back(std::move(p));
    }
    const std::vector<fs::path> tests = template_tests(t);
    for (std::size_t i = 0; i < tests.size(); ++i) {
        // Tests are renamed by their sorted position: for out "/w/inv.hix" the second test becomes
        // "/w/inv-test2.keys".
        Planned p{folder / (stem + "-test" + std::to_string(i + 1) + ".keys"), {}};
        if (!read_text(tests[i], p.bytes)) {
            sink.error("cannot read " + tests[i].string());
            return false;
        }
        // The test names the new definition and itself by their new names.
        p.bytes = replaced(p.bytes, tests[i].filename().string(), p.path.filename().string());
        // Then the template definition's file name, for example "stock.json", becomes out's file
        // name, such as "inv.hix".
        p.bytes = replaced(p.bytes, t.definition().filename().string(), out.filename().string());
        beside.push_back(std::move(p));
    }
    std::error_code ec;
    // Every planned companion is checked before anything is written; `out` itself is not among
    // them and is replaced by write_definition.
    for (const Planned& p : beside)
        if (fs::exists(p.path, ec)) {
            sink.error(p.path.string() + " is already there; nothing was written");
            return false;
        }
    if (!write_definition(out, definition, format_for_name(out), sink)) return false;
    // Companions are written one by one; a failure stops here with the definition and any earlier
    // companions already on disk.
    for (const Planned& p : beside)
        if (!write_file_atomically(p.path, p.bytes, sink)) return false;
    return true;
}

} // namespace formwick
