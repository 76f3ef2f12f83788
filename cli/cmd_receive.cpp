// formwick-cli receive --port DEVICE --dir FOLDER [--baud N] [--wait SECONDS]:
// receives the files a terminal sends (YMODEM batch) into a folder, with a
// progress line per file and a result line per file; Ctrl-C aborts and
// tells the terminal. With --definition and --into the data files that
// arrived go on into a collection store.
#include "cli/collected_files.h"
#include "cli/command.h"
#include "cli/definition_files.h"
#include "cli/option_parser.h"
#include "cli/progress_line.h"
#include "cli/serial_options.h"
#include "collect/collector.h"
#include "collect/data_file_names.h"
#include "comm/folder_receiver.h"
#include "comm/posix_transfer.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace formwick::cli {

namespace {

// The bracketed collection options mirror the rules parse_args enforces: the terminal options,
// --as-new and --schema are only accepted together with --definition and --into.
constexpr const char* kUsage =
    "--port DEVICE --dir FOLDER [--baud N] [--wait SECONDS] [--definition DEF --into STORE [--terminal NAME | "
    "--terminal-per-folder] [--as-new] [--schema NAME]]";

const HelpRegistration help(
    "receive",
    "Receives the files a terminal (or any YMODEM sender: 1K or 128-byte blocks, CRC-16)\n"
    "sends over the serial port DEVICE into FOLDER, one batch.\n"
    "\n"
    "options:\n"
    "  --port DEVICE   the serial device, e.g. /dev/ttyUSB0 or /dev/ttyS0\n"
    "  --dir FOLDER    where the files go (it must exist)\n"
    "  --baud N        the line speed (default 115200; 8 data bits, no parity, 1 stop bit)\n"
    "  --wait SECONDS  how long to wait for the first file (default 60)\n"
    "  --definition DEF --into STORE\n"
    "                  then adds the data files of DEF that arrived to the collection\n"
    "                  store STORE, as \"collect\" does; the files stay in FOLDER.\n"
    "                  STORE may be a PostgreSQL server (postgresql://...; --schema\n"
    "                  NAME, default \"formwick\"), as for \"collect\"\n"
    "  --terminal NAME the terminal that sends, as the store names it; without it a\n"
    "                  delivery is added only when the store can tell it needs none\n"
    "                  (see \"collect\"): two terminals may share one cradle and port\n"
    "  --terminal-per-folder\n"
    "                  the terminal is named after FOLDER\n"
    "  --as-new        add a delivery the rules refuse as an anomaly or equal content\n"
    "\n"
    "A file keeps only the last part of the name it was sent under (\"../x.txt\" arrives\n"
    "as \"x.txt\"); a name with nothing safe left (\"..\", \".hidden\", a control\n"
    "character) or a file bigger than the free disk space cancels the batch. An existing\n"
    "file is never replaced: the new one arrives as \"NAME (2).EXT\". A file arrives as\n"
    "NAME.part and takes its name when it is whole; a part file of a broken transfer is\n"
    "removed.\n"
    "\n"
    "Ctrl-C aborts the transfer and tells the sender.\n"
    "\n"
    "exit status: 0 every file arrived, 1 not (the reasons are on stderr), 2 usage\n");

// definition and collect.store are both empty or both set once parse_args has accepted the
// arguments; collect also carries the terminal, per-folder, as-new and schema choices that
// add_terminal_options fills.
struct ReceiveArgs {
    std::string port, dir, definition;
    CollectOptions collect;
    LineOptions line;
};

// Returns false for any usage error, and the caller turns that into the usage exit status;
// parser.refuse is returned directly, so each refusal ends the check at the first rule broken.
bool parse_args(const Args& args, ReceiveArgs& r) {
    OptionParser parser("receive", kUsage);
    add_terminal_options(parser, r.collect);
    add_line_options(parser, r.line);
    parser.value("--port", r.port).value("--dir", r.dir).value("--definition", r.definition).value("--into", r.collect.store);
    // terminal_named_once runs only after a successful parse, so it sees the final values of the
    // terminal options.
    if (!parser.parse(args) || !terminal_named_once(parser, r.collect)) return false;
    if (r.port.empty()) return parser.refuse("needs --port DEVICE");
    if (r.dir.empty()) return parser.refuse("needs --dir FOLDER");
    // The two emptiness tests differ exactly when one of the pair is given: "--definition d" alone
    // gives false != true and is refused.
    if (r.definition.empty() != r.collect.store.empty()) return parser.refuse("--definition and --into go together");
    // Collection is off here, so any terminal, per-folder, as-new or schema setting would have
    // nothing to apply to.
    if (r.collect.store.empty() &&
        (!r.collect.terminal.empty() || r.collect.perFolder || r.collect.asNew || !r.collect.schema.empty()))
        return parser.refuse("--terminal, --terminal-per-folder, --as-new and --schema go with --definition and --into");
    return true;
}

// Passed to run_transfer as the observer for progress events, while file_ended is reached through
// the callback run_receive registers on the FolderReceiver; both write through the same
// ProgressLine, so progress and result lines share one terminal line discipline.
class ReceiveLines final : public TransferObserver {
  public:
    void transfer_event(const TransferEvent& event) override { progress_.show(event); }
    void file_ended(const ReceivedFile& file) {
        // Only a complete file's result goes to stdout; any other end state is reported on stderr.
        progress_.line(file.state == ReceivedFile::State::Complete ? stdout : stderr, file_result_text(file));
        // Each file is a delivery of its own, known by its id from now on.
        if (file.state == ReceivedFile::State::Complete) arrived.push_back({file.stored, new_delivery_id(), utc_timestamp()});
    }

    // Holds only complete files, in the order they ended, each stamped when its end was reported
    // rather than when the batch finished.
    std::vector<FileToCollect> arrived; // the names the files were kept under

  private:
    ProgressLine progress_;
};

// The data files of the definition among the files that arrived go into
// the store; any other file is only named.
bool add_to_collection(const CParameters& definition, const ReceiveArgs& r, const std::vector<FileToCollect>& arrived) {
    std::vector<FileToCollect> data;
    for (const FileToCollect& file : arrived) {
        // Only the last name part is kept and joined to --dir, so a stored path such as "sub/Data1
        // (2).txt" is looked for as DIR/"Data1 (2).txt"; the same bare name decides whether it is
        // a data file of the definition.
        const std::string name = std::filesystem::path(file.path).filename().string();
        const std::string path = (std::filesystem::path(r.dir) / name).string();
        if (data_file_index(definition, name) >= 0) data.push_back({path, file.deliveryId, file.receivedAt});
        else std::printf("%s: no data file of the definition; not collected\n", path.c_str());
    }
    // With no data file among the arrivals the store is never opened and the result counts as
    // success.
    return data.empty() || collect_files(definition, r.definition, r.collect, data, "receive");
}

// The definition is loaded before the transfer starts, so a definition that cannot be read refuses
// the command before anything is received.
int run_receive(const Args& args) {
    ReceiveArgs r;
    if (!parse_args(args, r)) return kExitUsage;

    ReceiverTimeouts timeouts;
    // The --wait value sets only the start timeout; the other receiver timeouts keep their
    // defaults.
    timeouts.start = std::chrono::seconds(r.line.wait_seconds);
    FolderReceiver receiver(r.dir, timeouts);
    ReceiveLines lines;
    // Each file as it ends: its result line.
    receiver.on_file_ended([&lines](const ReceivedFile& file) { lines.file_ended(file); });

    CParameters definition;
    if (!r.definition.empty() && !load_definition(r.definition, definition)) return kExitRefused;

    // stop stays alive for the whole transfer; run_transfer is given g_stop to learn of Ctrl-C.
    const StopOnSignal stop;
    run_transfer(receiver, r.port, r.line.baud, lines, g_stop);
    // Read before any collection, so the exit status reflects the transfer itself.
    const bool received = receiver.all_arrived();
    if (r.collect.store.empty()) return received ? kExitOk : kExitRefused;
    // add_to_collection is evaluated first, so the complete files are still collected after a
    // broken batch; the exit status is still refused unless every file arrived and collection
    // succeeded.
    return add_to_collection(definition, r, lines.arrived) && received ? kExitOk : kExitRefused;
}

const Registration reg({"receive", "--port DEVICE --dir FOLDER [options]",
                        "receive files from a terminal over a serial port (YMODEM)", 81, 4, 14, run_receive});

} // namespace

} // namespace formwick::cli
