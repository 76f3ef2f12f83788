// formwick-cli export IN.HIX [OUT.json] [--full]: the definition as JSON,
// only the values that differ from a new definition's unless --full.
#include "appfile/definition_json.h"
#include "cli/command.h"
#include "cli/definition_files.h"

#include <cstdio>

namespace formwick::cli {

namespace {

int run_export(const Args& args) {
    std::vector<std::string> files;
    JsonValues values = JsonValues::changed;
    for (const std::string& a : args) {
        if (a == "--full") values = JsonValues::all;
        else files.push_back(a);
    }
    if (files.empty() || files.size() > 2) {
        std::fprintf(stderr, "usage: formwick-cli export IN.HIX [OUT.json] [--full]\n");
        return kExitUsage;
    }
    CParameters p;
    if (!load_definition(files[0], p)) return kExitRefused;
    std::string text;
    StderrSink sink;
    if (!definition_to_json(p, text, sink, values)) return kExitRefused;
    return write_text(files.size() > 1 ? files[1] : std::string(), text) ? kExitOk : kExitRefused;
}

const Registration reg({"export", "IN.HIX [OUT.json] [--full]", "write the definition as JSON (to stdout without OUT)",
                        30, 1, 3, run_export});

} // namespace

} // namespace formwick::cli
