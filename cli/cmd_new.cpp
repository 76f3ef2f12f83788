// formwick-cli new OUT: a fresh definition (JSON for a ".json" name, an
// application file otherwise); new --list-templates; new --template NAME
// OUT: a definition to start from, with its lookup file and its tests.
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "cli/running_program.h"
#include "appfile/app_templates.h"

#include "appfile/definition_file.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace formwick::cli {

namespace {

bool templates(std::vector<AppTemplate>& list) {
    StderrSink sink;
    return list_templates(templates_folder(running_program().parent_path()), list, sink);
}

int list() {
    std::vector<AppTemplate> all;
    if (!templates(all)) return kExitRefused;
    for (const AppTemplate& t : all) std::printf("%-16s %s\n", t.name.c_str(), t.description.c_str());
    return kExitOk;
}

// The folder the new definition goes into, made (with the folders above
// it) when it is missing, as a user naming "shop/stock.json" expects.
bool make_folder_of(const std::string& out) {
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    if (!ec) return true;
    std::fprintf(stderr, "new: cannot make the folder %s: %s\n", folder.string().c_str(), ec.message().c_str());
    return false;
}

int from_template(const std::string& name, const std::string& out) {
    std::vector<AppTemplate> all;
    if (!templates(all)) return kExitRefused;
    for (const AppTemplate& t : all) {
        if (t.name != name) continue;
        StderrSink sink;
        return make_folder_of(out) && write_template(t, out, sink) ? kExitOk : kExitRefused;
    }
    std::string names;
    for (const AppTemplate& t : all) names += (names.empty() ? "" : ", ") + t.name;
    std::fprintf(stderr, "new: no template \"%s\"; there are %s\n", name.c_str(), names.c_str());
    return kExitRefused;
}

int run_new(const Args& args) {
    bool listTemplates = false;
    std::optional<std::string> templateName;
    std::vector<std::string> files;
    OptionParser parser("new", "OUT | new --list-templates | new --template NAME OUT");
    parser.flag("--list-templates", listTemplates).value("--template",
               [&templateName](const std::string& v) {
                   templateName = v;
                   return true;
               }).positional(files);
    if (!parser.parse(args)) return kExitUsage;
    if (listTemplates && !templateName && files.empty()) return list();
    if (!listTemplates && files.size() == 1) {
        if (templateName) return from_template(*templateName, files[0]);
        StderrSink sink;
        return make_folder_of(files[0]) && write_definition(files[0], CParameters{}, format_for_name(files[0]), sink)
                   ? kExitOk
                   : kExitRefused;
    }
    return parser.exit_usage("give OUT, --list-templates or --template NAME OUT");
}

const Registration reg({"new", "OUT | --list-templates | --template NAME OUT",
                        "write a fresh definition, or one to start from", 10, 1, 3, run_new});

} // namespace

} // namespace formwick::cli
