// formwick-cli collect DEFINITION --into STORE.sqlite DATAFILE...: adds
// received data files to a collection store, each file once.
#include "cli/collected_files.h"
#include "cli/command.h"
#include "cli/definition_files.h"

#include <cstdio>

namespace formwick::cli {

namespace {

constexpr const char* kUsage = "DEFINITION --into STORE.sqlite DATAFILE... [--data N] [--terminal NAME]";

const HelpRegistration help(
    "collect",
    "Adds the records of data files to a collection store, an SQLite database file\n"
    "that spreadsheets and database tools open: a table per data file (\"Data1\"), with a\n"
    "column per field as \"records\" writes them, then \"file\", \"line\", \"terminal\" and\n"
    "\"received_at\" (UTC); the table \"batches\" lists each file added (its SHA-256,\n"
    "size, name, terminal and time).\n"
    "\n"
    "Each file is added whole or not at all. A file added before from the same terminal\n"
    "is not added again; a file that begins with one added before (a terminal that keeps\n"
    "its data between transfers) adds only the records after it.\n"
    "\n"
    "options:\n"
    "  --into STORE     the store (created when missing)\n"
    "  --data N         the files are data file N (1..3); without it each file is found\n"
    "                   by its name\n"
    "  --terminal NAME  the terminal the files came from; without it the name of the\n"
    "                   folder each file lies in\n"
    "\n"
    "A store whose table has other columns than the Data page now gives (the layout was\n"
    "changed), or that is read-only, locked by another program, damaged or on a full\n"
    "disk, takes nothing and says why; the data files are never changed.\n"
    "\n"
    "exit status: 0 every file was added or collected before, 1 a file or a line was\n"
    "not added, 2 usage\n");

bool usage(const std::string& why) { return usage_error("collect", kUsage, why); }

int run_collect(const Args& args) {
    std::vector<std::string> positional;
    std::string store, terminal;
    int data = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!a.starts_with("--")) {
            positional.push_back(a);
            continue;
        }
        if (i + 1 == args.size()) return usage("option " + a + " needs a value or is unknown"), kExitUsage;
        const std::string& v = args[++i];
        if (a == "--into") store = v;
        else if (a == "--terminal") terminal = v;
        else if (a == "--data") {
            if ((data = parse_data_option(v, "collect")) == 0) return kExitUsage;
        } else return usage("unknown option " + a), kExitUsage;
    }
    if (store.empty()) return usage("needs --into STORE"), kExitUsage;
    if (positional.size() < 2) return usage("needs a DEFINITION and at least one DATAFILE"), kExitUsage;
    CParameters definition;
    if (!load_definition(positional[0], definition)) return kExitRefused;
    const std::vector<std::string> files(positional.begin() + 1, positional.end());
    // Files of several data files go to their own tables; a file that is
    // none of them stops the command before anything is added.
    for (const std::string& f : files)
        if (data_file_of(definition, {f}, data, "collect") < 0) return kExitUsage;
    return collect_files(definition, store, files, data, terminal, "collect") ? kExitOk : kExitRefused;
}

const Registration reg({"collect", "DEFINITION --into STORE DATAFILE... [options]",
                        "add received data files to a collection store (SQLite), each file once", 85, 3, 1 << 20,
                        run_collect});

} // namespace

} // namespace formwick::cli
