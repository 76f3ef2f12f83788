/*
 * Moves one PC store's collection into another store and reports the result. It first refuses to
 * move a local store into itself. It then opens the target with its schema and hands both stores
 * to move_collection, with a callback that prints one line per delivery moved. It ends with one
 * summary line, whose exit status tells a full move apart from a refused or stopped one.
 */
#include "cli/collection_move.h"

#include "base/counted.h"
#include "cli/command.h"
#include "collect/server_address.h"
#include "collect/store_move.h"
#include "collect/store_opener.h"

#include <cstdio>
#include <filesystem>

namespace formwick::cli {

int move_store(const std::string& from, const CollectOptions& options, const char* command) {
    const std::string shown = shown_store(options.store);
    std::error_code ec;
    // Only a local target can be compared by file identity, so a server address skips this check.
    // An error from equivalent (a target that does not exist yet, say) goes into ec and counts as
    // not the same.
    if (!is_server_address(options.store) && std::filesystem::equivalent(from, options.store, ec)) {
        std::fprintf(stderr, "%s: --from and --into name the same store; nothing was moved\n", command);
        return kExitUsage;
    }
    std::string error;
    // The opener's own lines go to stderr with the command and the shown store name in front of
    // them.
    const auto into = open_collection_store({options.store, options.schema}, error, [&](const std::string& line) {
        std::fprintf(stderr, "%s: %s: %s\n", command, shown.c_str(), line.c_str());
    });
    if (!into) {
        std::fprintf(stderr, "%s: %s: %s; nothing was moved\n", command, shown.c_str(), error.c_str());
        return kExitRefused;
    }
    const MoveResult r = move_collection(from, *into, [&](const std::string& line) {
        std::printf("%s: moved %s\n", command, line.c_str());
    });
    // Built before r.ok is checked, so that a move that stopped halfway still says how many
    // deliveries and records got across.
    const std::string done = counted(r.batches, "delivery", "deliveries") + " (" + counted(r.records, "record", "records") +
                             ") moved from " + from + " into " + shown;
    if (!r.ok) {
        std::fprintf(stderr, "%s: %s; then it stopped: %s\n", command, done.c_str(), r.message.c_str());
        return kExitRefused;
    }
    std::printf("%s: %s; %s there before\n", command, done.c_str(),
                counted(r.present, "delivery was", "deliveries were").c_str());
    return kExitOk;
}

} // namespace formwick::cli
