// formwick-cli diff A B [--format text|json]: what differs between two
// definitions, and which differences break the files on the terminals.
#include "checks/definition_diff.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"

#include <cstdio>

namespace formwick::cli {

namespace {

constexpr const char* kUsage = "A B [--format text|json]";

int run_diff(const Args& args) {
    std::vector<std::string> files;
    std::string format = "text";
    OptionParser parser("diff", kUsage);
    parser.value("--format", format).positional(files);
    if (!parser.parse(args)) return kExitUsage;
    // Exactly two definitions are needed; one or three files give a usage error.
    if (files.size() != 2) return parser.exit_usage("needs two definitions, A and B");
    // The format is checked after parsing, so an unknown value is named in the usage message
    // rather than failing silently.
    if (format != "text" && format != "json") return parser.exit_usage("--format takes text or json, not " + format);
    CParameters a, b;
    // Unlike the other commands, diff answers trouble with 2, as diff(1) does.
    if (!load_definition(files[0], a) || !load_definition(files[1], b)) return kExitUsage;
    StderrSink sink;
    // An empty result means diff_definitions could not compare the two, with its reasons sent to
    // stderr through the sink; this also exits with kExitUsage.
    std::optional<DefinitionDiff> diff = diff_definitions(a, b, sink);
    if (!diff) return kExitUsage;
    // The diff is printed in the chosen format whether or not A and B differ.
    std::fputs((format == "json" ? diff_json(*diff) : diff_text(*diff)).c_str(), stdout);
    // The same definitions give kExitOk and any difference gives kExitRefused, matching the 0 and
    // 1 promised in the help text, so scripts can test for change by the exit status alone.
    return diff->same() ? kExitOk : kExitRefused;
}

const Registration reg({"diff", kUsage, "what differs between two definitions, in the user's words", 46, 2,
                        4, run_diff});

const HelpRegistration help("diff",
                            "A and B are JSON definitions or application files, in any mix. One line per difference,\n"
                            "grouped by page; lines starting BREAKS name data files whose record layout changed\n"
                            "(terminals hold records of the old shape) and lookup files that must be replaced.\n\n"
                            "options:\n"
                            "  --format text|json   for people (default) or for tools\n\n"
                            "exit status: 0 the same, 1 different, 2 trouble (a file refused, usage)\n");

} // namespace

} // namespace formwick::cli
