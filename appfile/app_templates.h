// The applications a user starts from: each a folder holding a JSON
// definition named after the folder, its lookup file and its tests
// ("<name>-test1.keys", ...); "templates.txt" beside the folders lists them
// in order, a name and a tab and a one-line description a line.
#pragma once

#include "model/messages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick {

struct AppTemplate {
    std::string name;
    std::string description;
    std::filesystem::path folder;
    std::filesystem::path definition() const { return folder / (name + ".json"); }
};

// Where the templates are: $FORMWICK_TEMPLATES when set; installed, the
// "share/formwick/templates" folder beside the program's "bin"; else the
// source tree's examples/templates.
std::filesystem::path templates_folder(const std::filesystem::path& programFolder);

// The templates listed in `folder`'s templates.txt; false, reported, when
// the list cannot be read or names a template whose definition is missing.
bool list_templates(const std::filesystem::path& folder, std::vector<AppTemplate>& templates, MessageSink& sink);

// The files a template's tests put onto the RAM disk and the tests
// themselves, sorted: every other file of its folder.
std::vector<std::filesystem::path> template_data_files(const AppTemplate& t);
std::vector<std::filesystem::path> template_tests(const AppTemplate& t);

// Writes the template's definition to `out` (JSON for a ".json" name, an
// application file otherwise) and, beside it, its data files and its tests
// as "<out stem>-testN.keys" naming `out` in their DEFINITION lines, so
// `formwick-cli test` in that folder passes. Nothing is written, and false
// returned, when one of those files is already there.
bool write_template(const AppTemplate& t, const std::filesystem::path& out, MessageSink& sink);

} // namespace formwick
