// formwick-cli export IN.HIX [OUT.json] [--full]: the definition as JSON,
// only the values that differ from a new definition's unless --full.
#include "appfile/definition_json.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"

#include <cstdio>

namespace formwick::cli {

namespace {

constexpr const char* kUsage = "IN.HIX [OUT.json] [--full]";

int run_export(const Args& args) {
    std::vector<std::string> files;
    bool full = false;
    OptionParser parser("export", kUsage);
    parser.flag("--full", full).positional(files);
    if (!parser.parse(args)) return kExitUsage;
    if (files.empty() || files.size() > 2) return parser.exit_usage("needs IN.HIX and at most one OUT.json");
    const JsonValues values = full ? JsonValues::all : JsonValues::changed;
    CParameters p;
    if (!load_definition(files[0], p)) return kExitRefused;
    std::string text;
    StderrSink sink;
    if (!definition_to_json(p, text, sink, values)) return kExitRefused;
    return write_text(files.size() > 1 ? files[1] : std::string(), text) ? kExitOk : kExitRefused;
}

const Registration reg({"export", kUsage, "write the definition as JSON (to stdout without OUT)",
                        30, 1, 3, run_export});

} // namespace

} // namespace formwick::cli
