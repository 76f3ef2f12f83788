// formwick-cli collect DEFINITION --into STORE DATAFILE...: adds received
// data files to a collection store, each record once; collect --from
// STORE.sqlite --into SERVER moves a PC's collection into a server.
#include "cli/collected_files.h"
#include "cli/collection_move.h"
#include "cli/collected_lookups.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"

#include <cstdio>

namespace formwick::cli {

namespace {

// The command has two forms: collecting data files under a definition, or moving a whole SQLite
// store with --from. run_collect tells them apart only by whether --from was given.
constexpr const char* kUsage =
    "DEFINITION --into STORE DATAFILE... [--data N] [--terminal NAME | --terminal-per-folder] [--as-new]\n"
    "       [--lookup [N=]FILE]... [--schema NAME]\n"
    "   or: formwick-cli collect --from STORE.sqlite --into postgresql://[user@]host[:port]/database [--schema NAME]";

const HelpRegistration help(
    "collect",
    "Adds the records of received data files to a collection store, an SQLite database\n"
    "file that spreadsheets and database tools open: a table per data file (\"Data1\"),\n"
    "with a column per field as \"records\" writes them, then \"batch\", \"file\", \"line\",\n"
    "\"terminal\" and \"received_at\" (UTC); the table \"batches\" lists each delivery added\n"
    "(its terminal, how the terminal was known, what it added, its name, size, time and\n"
    "SHA-256), \"labels\" the label of each column, and the view \"Data1_labelled\" shows\n"
    "the table with its columns named by their labels.\n"
    "\n"
    "Each record a terminal stored goes in once. What a delivery adds follows the\n"
    "definition (\"Delete data\", the communication protocol and the storage mode):\n"
    "  - a terminal that keeps its data (\"Delete data\" No, or Communication over\n"
    "    Xaplink): the records after the longest earlier delivery it begins with;\n"
    "  - \"Delete data\" Manual or Auto Input: the tail of the series it continues, or a\n"
    "    new series;\n"
    "  - \"Delete data\" Communication over Ryvo: a new delivery, or the tail of the\n"
    "    previous one when it begins with it; equal content is not added unless asked;\n"
    "  - \"Update record (sorted)\": every delivery is a snapshot, and the view\n"
    "    \"Data1_current\" shows the latest record of each terminal and key.\n"
    "The same received file collected again adds nothing. Files given together are\n"
    "taken in the order they arrived (\"Counts.txt\", \"Counts (2).txt\", ..., then by\n"
    "time), and each is added whole or not at all.\n"
    "\n"
    "The store may be a PostgreSQL server that several PCs collect into at once:\n"
    "--into postgresql://[user@]host[:port]/database (or postgres://...), as libpq\n"
    "reads it, with its environment variables, service files and ~/.pgpass. The same\n"
    "tables go into the schema \"formwick\" (or --schema NAME), with numbers numeric,\n"
    "dates date, times time. A password is never shown, even when typed into the URI.\n"
    "With --from STORE.sqlite (and no DEFINITION or DATAFILE) every delivery of a PC's\n"
    "store moves into the server with its rows, terminal, kind, time, hash and labels;\n"
    "a delivery the server holds already is left out, so a second run adds nothing.\n"
    "\n"
    "options:\n"
    "  --into STORE             the store (created when missing): a file, or a server\n"
    "  --schema NAME            the schema of a server store (default \"formwick\");\n"
    "                           refused with a store file\n"
    "  --from STORE.sqlite      move that store's collection into the --into store\n"
    "  --data N                 the files are data file N (1..3); without it each file is\n"
    "                           found by its name\n"
    "  --lookup [N=]FILE        store a lookup file as the terminals were loaded with it\n"
    "                           (lookup N, or the lookup of its name), before the data\n"
    "                           files: each version is kept with the time it was stored,\n"
    "                           and the report counts against the latest one before a\n"
    "                           delivery; may be given more than once, and without\n"
    "                           DATAFILEs\n"
    "  --terminal NAME          the terminal the files came from\n"
    "  --terminal-per-folder    each file came from the terminal its folder is named\n"
    "                           after (counts/T1/Counts.txt is terminal T1)\n"
    "  --as-new                 add a delivery the rules refuse as an anomaly (edited by\n"
    "                           hand, a terminal reset, content stored under another\n"
    "                           terminal) or as equal to an earlier one, all of it\n"
    "\n"
    "Without a terminal, a delivery is added only when it cannot be a later or earlier\n"
    "delivery of a terminal already in the store; otherwise it is refused, saying how to\n"
    "name the terminal. A store that another collector is adding to is waited for (this\n"
    "is said after a second) for up to 5 minutes, then refused as locked. A store that is\n"
    "damaged, read-only, on a full disk, of an earlier format that cannot be upgraded,\n"
    "or whose table has other columns than the Data page now gives, takes nothing and\n"
    "says why; the data files are never changed.\n"
    "\n"
    "exit status: 0 every file was added or collected before, 1 a file or a line was\n"
    "not added, 2 usage\n");

int run_collect(const Args& args) {
    std::vector<std::string> positional;
    CollectOptions options;
    std::string from;
    std::vector<std::string> lookups; // --lookup FILE or N=FILE
    OptionParser parser("collect", kUsage);
    add_terminal_options(parser, options);
    parser.positional(positional)
        .value("--into", options.store)
        .value("--from", from)
        .repeated("--lookup", lookups)
        .value("--data", [&options](const std::string& v) { return (options.data = parse_data_option(v, "collect")) != 0; });
    // A parse failure and a terminal conflict reported by terminal_named_once both end with a
    // usage exit.
    if (!parser.parse(args) || !terminal_named_once(parser, options)) return kExitUsage;
    // --into is needed by both forms of the command.
    if (options.store.empty()) return parser.exit_usage("needs --into STORE");
    // --from returns here before any definition is loaded. It first refuses every argument and
    // option that only applies to collecting files, so nothing given is silently ignored.
    if (!from.empty()) {
        if (!positional.empty() || !lookups.empty())
            return parser.exit_usage("--from moves a whole store: give no DEFINITION, DATAFILE or --lookup");
        if (options.data || !options.terminal.empty() || options.perFolder || options.asNew)
            return parser.exit_usage("--from moves every delivery as it was stored: no --data, --terminal or --as-new");
        return move_store(from, options, "collect");
    }
    // The accepted shapes are a definition plus at least one data file, or a definition plus only
    // --lookup options. For example, "collect D.json --into s.sqlite" has one positional and no
    // lookups and is refused. "collect D.json --lookup L.txt --into s.sqlite" passes with no files
    // to collect.
    if (positional.size() < 2 && (positional.empty() || lookups.empty()))
        return parser.exit_usage("needs a DEFINITION and at least one DATAFILE or --lookup");
    CParameters definition;
    // positional[0] exists here, because the check above refuses an empty list.
    if (!load_definition(positional[0], definition)) return kExitRefused;
    std::vector<FileToCollect> files;
    // Every argument after the definition is a file to collect; the two other fields of each entry
    // start empty.
    for (auto f = positional.begin() + 1; f != positional.end(); ++f) files.push_back({*f, "", ""});
    // Files of several data files go to their own tables; a file that is
    // none of them stops the command before anything is added.
    for (const FileToCollect& f : files)
        if (data_file_of(definition, {f.path}, options.data, "collect") < 0) return kExitUsage;
    // All lookup specs are checked before collect_lookup_files runs, so a bad spec ends with a
    // usage exit before this run stores anything.
    if (!check_lookup_specs(definition, lookups, "collect")) return kExitUsage;
    // Lookups first: a delivery of this run is counted against them.
    const bool lookupsStored = collect_lookup_files(definition, lookups, {options.store, options.schema}, "collect");
    // With only lookups given, the exit depends only on whether they were stored.
    if (files.empty()) return lookupsStored ? kExitOk : kExitRefused;
    // The data files are collected even when storing a lookup failed, but the exit is then
    // kExitRefused; both steps must succeed for kExitOk.
    return collect_files(definition, positional[0], options, files, "collect") && lookupsStored ? kExitOk : kExitRefused;
}

const Registration reg({"collect", "DEFINITION --into STORE DATAFILE... [options] | --from STORE.sqlite --into SERVER",
                        "add received data files to a collection store (SQLite or PostgreSQL), each record once", 85, 2, 1 << 20,
                        run_collect});

} // namespace

} // namespace formwick::cli
