/*
 * Works out which of the definition's data files each given file is, and adds files to a
 * collection store in the order they arrived. collect_files is the main path. It refuses a local
 * store that is the same file as one of the inputs or as the definition. It then opens the store,
 * resolves each file's data file through data_file_of, builds a Delivery whose terminal comes from
 * the file's folder or from --terminal, and passes it to collect_data_file. add_terminal_options
 * is called before the parse and terminal_named_once after it. Every refusal goes to stderr,
 * prefixed with the command's name.
 */
#include "cli/collected_files.h"

#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "collect/collector.h"
#include "collect/data_file_names.h"
#include "collect/delivery_rules.h"
#include "collect/server_address.h"
#include "collect/store_opener.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace formwick::cli {

// Stops at the first folder. A path whose check fails (ec set), such as a missing file, counts as
// no folder and passes here.
bool none_is_a_folder(const std::vector<std::string>& files, const char* command) {
    for (const std::string& file : files) {
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) {
            std::fprintf(stderr, "%s: %s is a folder, not a data file; give the data files in it\n", command,
                         file.c_str());
            return false;
        }
    }
    return true;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec, ea, eb;
    // When both paths exist, equivalent compares the files themselves, so links and other paths to
    // one file match.
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
    // When either is missing, their weakly_canonical forms are compared, so a store not yet
    // created is still caught. An error on either side counts as different.
    const auto ca = std::filesystem::weakly_canonical(a, ea), cb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

int data_file_of(const CParameters& definition, const std::vector<std::string>& files, int option,
                 const char* command) {
    if (!none_is_a_folder(files, command)) return -1;
    // An explicit option wins without looking at the names and becomes a 0-based index: --data 2
    // gives 1. 0, meaning no --data, falls through to matching names.
    if (option >= 1 && option <= kDataFileCount) return option - 1;
    // Stays -1 for an empty list, which returns -1 with no message.
    int found = -1;
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        const int index = data_file_index(definition, name);
        if (index < 0) {
            std::fprintf(stderr, "%s: %s is none of the definition's data files (%s); say which with --data N\n",
                         command, file.c_str(), data_file_names(definition).c_str());
            return -1;
        }
        // Every file must be the same data file. For example, a first file of data file 1 (index
        // 0) followed by one of data file 2 is refused with "data file 2, the files before it data
        // file 1".
        if (found >= 0 && index != found) {
            std::fprintf(stderr, "%s: %s is data file %d, the files before it data file %d: one table takes the files of one data file\n",
                         command, file.c_str(), index + 1, found + 1);
            return -1;
        }
        found = index;
    }
    return found;
}

int parse_data_option(const std::string& value, const char* command) {
    // Only a single character '1' to '3' is accepted, so "02" and "4" both give 0. 0 is also
    // CollectOptions' value for no --data.
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '3') return value[0] - '0';
    std::fprintf(stderr, "%s: --data takes 1, 2 or 3, not '%s'\n", command, value.c_str());
    return 0;
}

void add_terminal_options(OptionParser& parser, CollectOptions& options) {
    // The callbacks keep references to parser and options, so both must outlive the parse.
    parser.flag("--terminal-per-folder", options.perFolder)
        .flag("--as-new", options.asNew)
        .value("--schema",
               [&parser, &options](const std::string& v) {
                   options.schema = v;
                   // An empty value is stored but the option is refused.
                   return !v.empty() || parser.refuse("--schema needs the name of a schema of the server store");
               })
        .value("--terminal", [&parser, &options](const std::string& v) {
            options.terminal = v;
            return !v.empty() || parser.refuse("--terminal needs the terminal's name");
        });
}

bool terminal_named_once(const OptionParser& parser, const CollectOptions& options) {
    // Refused only when both --terminal-per-folder and a non-empty --terminal were given.
    return !options.perFolder || options.terminal.empty() ||
           parser.refuse("--terminal and --terminal-per-folder name the terminal twice; give one");
}

bool collect_files(const CParameters& definition, const std::string& definitionPath, const CollectOptions& options,
                   const std::vector<FileToCollect>& files, const char* command) {
    // A server address names no local file, so the same-file checks below are skipped for it.
    const bool server = is_server_address(options.store);
    const std::string shown = shown_store(options.store);
    for (const FileToCollect& f : files)
        if (!server && same_file(options.store, f.path)) {
            std::fprintf(stderr, "%s: --into %s is one of the data files to collect; nothing was added\n", command,
                         options.store.c_str());
            return false;
        }
    if (!server && same_file(options.store, definitionPath)) {
        std::fprintf(stderr, "%s: --into %s is the definition; nothing was added\n", command, options.store.c_str());
        return false;
    }
    std::string error;
    // Each line the store reports while it opens is printed on stderr under the command and the
    // store's shown name.
    const auto opened = open_collection_store({options.store, options.schema}, error, [&](const std::string& line) {
        std::fprintf(stderr, "%s: %s: %s\n", command, shown.c_str(), line.c_str());
    });
    if (!opened) {
        std::fprintf(stderr, "%s: %s: %s; nothing was added\n", command, shown.c_str(), error.c_str());
        return false;
    }
    // In the order they arrived, not as given.
    std::vector<std::filesystem::path> paths;
    for (const FileToCollect& f : files) paths.emplace_back(f.path);
    bool all = true;
    StderrSink misfits;
    // arrival_order_of gives indices into paths, which runs parallel to files, so files[n] is the
    // matching entry.
    for (const std::size_t n : arrival_order_of(paths)) {
        const FileToCollect& file = files[n];
        // Resolved per file, so without --data one batch may mix data files. A file that matches
        // none is skipped, and the others are still added.
        const int index = data_file_of(definition, {file.path}, options.data, command);
        if (index < 0) {
            all = false;
            continue;
        }
        Delivery delivery;
        delivery.path = file.path;
        delivery.deliveryId = file.deliveryId;
        delivery.receivedAt = file.receivedAt;
        delivery.asNew = options.asNew;
        if (options.perFolder) {
            // The name of the folder holding the file. The path is made absolute first, so a bare
            // "DATA1.TXT" still gets the current folder's name; "/in/T07/DATA1.TXT" gives "T07".
            delivery.terminal = std::filesystem::absolute(delivery.path).parent_path().filename().string();
            delivery.terminalKnown = TerminalKnown::folder;
        } else if (!options.terminal.empty()) {
            delivery.terminal = options.terminal;
            delivery.terminalKnown = TerminalKnown::named;
        }
        const CollectResult r = collect_data_file(*opened, definition, index, delivery, misfits);
        // A file collected before counts as success. asked and every other outcome count as
        // failure and print on stderr.
        const bool ok = r.outcome == CollectResult::Outcome::added || r.outcome == CollectResult::Outcome::alreadyCollected;
        std::string line = r.message;
        if (r.outcome == CollectResult::Outcome::asked) line += "; if its records are new all the same, add it with --as-new";
        std::fprintf(ok ? stdout : stderr, "%s\n", line.c_str());
        // Lines left out make the result false even when the file was added; the misfits sink is
        // shared by every file.
        all = all && ok && r.misfits == 0;
    }
    return all;
}

} // namespace formwick::cli
