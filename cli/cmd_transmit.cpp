// formwick-cli transmit FILE --port DEVICE... [--ports-from LIST] [--baud N]
// [--wait SECONDS]: sends a file to a terminal waiting to receive it (YMODEM
// batch), or to every terminal of a fleet at once, with a progress line per
// port; Ctrl-C aborts and tells the terminals.
#include "cli/command.h"
#include "cli/option_parser.h"
#include "cli/progress_line.h"
#include "cli/serial_options.h"
#include "comm/file_sender.h"
#include "comm/posix_transfer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace formwick::cli {

namespace {

constexpr const char* kUsage = "FILE --port DEVICE [--port DEVICE...] [--ports-from LIST] [--baud N] [--wait SECONDS]";

const HelpRegistration help("transmit",
                            "Sends FILE (an application file or any other file) over the serial port\n"
                            "DEVICE to a terminal or program that receives YMODEM (1K blocks, CRC-16).\n"
                            "Given several ports, it sends to all of them at once: a terminal that is\n"
                            "missing, busy or silent does not hold up the others.\n"
                            "\n"
                            "options:\n"
                            "  --port DEVICE      the serial device, e.g. /dev/ttyUSB0 or /dev/ttyS0 (repeat for more)\n"
                            "  --ports-from LIST  a file naming one device a line (blank lines and # comments skipped)\n"
                            "  --baud N           the line speed (default 115200; 8 data bits, no parity, 1 stop bit)\n"
                            "  --wait SECONDS     how long to wait for the receiver to start (default 60)\n"
                            "\n"
                            "With several ports every line starts with its device, each port ends with its\n"
                            "own result line, and a summary follows: \"7 of 8 terminals received APP.HIX;\n"
                            "/dev/ttyUSB3: no answer\".\n"
                            "\n"
                            "Ctrl-C aborts the transfer and tells the receivers.\n"
                            "\n"
                            "exit status: 0 the file was sent (to every port), 1 it was not (the reason is on\n"
                            "stderr), 2 usage\n");

// The parsed command line: the one file to send, the ports with duplicates removed and in the
// order given, and the line settings (baud and wait seconds) that add_line_options fills in.
struct TransmitArgs {
    std::string file;
    std::vector<std::string> ports;
    LineOptions line;
};

// Appends rather than replaces, so ports from --port and from several lists add up. Each line is
// trimmed of spaces, tabs and carriage returns at both ends, so "  /dev/ttyS0\r" gives
// "/dev/ttyS0". A '#' counts as a comment only as the first non-blank character. False only when
// the file cannot be opened.
bool read_port_list(const std::string& list, std::vector<std::string>& ports) {
    std::ifstream in(list);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::size_t last = line.find_last_not_of(" \t\r");
        // first is not npos here, so last is at least first and the length is at least one.
        ports.push_back(line.substr(first, last - first + 1));
    }
    return true;
}

bool parse_args(const Args& args, TransmitArgs& t) {
    std::vector<std::string> files;
    OptionParser parser("transmit", kUsage);
    add_line_options(parser, t.line);
    // A list that cannot be read makes the callback return the result of parser.refuse, with the
    // list's name in the message.
    parser.positional(files).repeated("--port", t.ports).value("--ports-from", [&](const std::string& v) {
        return read_port_list(v, t.ports) || parser.refuse("cannot read the port list " + v);
    });
    if (!parser.parse(args)) return false;
    // More than one file is checked before none, so the message can name the second file.
    if (files.size() > 1) return parser.refuse("one file only, not also " + files[1]);
    if (files.empty()) return parser.refuse("names no file");
    t.file = files[0];
    // The same device twice would only find itself busy.
    std::vector<std::string> unique;
    // Keeps the first occurrence of each device in the order given. The comparison is on exact
    // strings, so two different paths to one device both stay.
    for (const std::string& p : t.ports)
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
    t.ports = std::move(unique);
    // Checked after the lists are read and duplicates removed, so an empty list file with no
    // --port is refused too.
    if (t.ports.empty()) return parser.refuse("needs --port DEVICE");
    return true;
}

// The few words the summary gives a port that did not receive the file.
std::string short_reason(const TransferEvent& e) {
    switch (e.status) {
    case TransferStatus::NoReceiver:
        return "no answer";
    case TransferStatus::NoAnswer:
        return "stopped answering";
    case TransferStatus::CancelledByReceiver:
        return "cancelled";
    case TransferStatus::Refused:
        return "refused the blocks";
    case TransferStatus::Aborted:
        return "aborted";
    case TransferStatus::PortError:
    case TransferStatus::LinkError: {
        // Port and link errors keep only the text after the last ": ". For example, "open:
        // /dev/ttyUSB3: Permission denied" gives "Permission denied". Statuses not listed use the
        // event's whole text.
        const std::size_t colon = e.text.rfind(": ");
        return colon == std::string::npos ? e.text : e.text.substr(colon + 2);
    }
    default:
        return e.text;
    }
}

// Turns one transfer's observer events into redraws of that port's progress line, which starts
// with the prefix given.
class PortProgress final : public TransferObserver {
  public:
    explicit PortProgress(std::string prefix) : line_(std::move(prefix)) {}
    void transfer_event(const TransferEvent& event) override { line_.show(event); }

  private:
    ProgressLine line_;
};

// Sends `file` over `device`; the final event.
TransferEvent send_to(const TransmitArgs& t, const std::string& device, const std::string& prefix) {
    // Each call builds its own timeouts, sender and progress, so concurrent calls share only t and
    // g_stop. Of YmodemTimeouts' values, only the start wait is changed, set from --wait.
    YmodemTimeouts timeouts;
    timeouts.start = std::chrono::seconds(t.line.wait_seconds);
    FileSender sender(t.file, timeouts);
    PortProgress progress(prefix);
    return run_transfer(sender, device, t.line.baud, progress, g_stop);
}

int run_transmit(const Args& args) {
    TransmitArgs t;
    if (!parse_args(args, t)) return kExitUsage;
    std::string ignored;
    std::string error;
    // The file is read once up front only to learn whether it can be read; its bytes are
    // discarded, and the sender is given only the name.
    if (!read_file_to_send(t.file, ignored, error)) {
        std::fprintf(stderr, "Cannot read %s: %s\n", t.file.c_str(), error.c_str());
        return kExitRefused;
    }

    // Held until the function returns, so it stays in force while the single transfer or all the
    // threads run.
    const StopOnSignal stop;
    if (t.ports.size() == 1)
        return send_to(t, t.ports[0], "").status == TransferStatus::Complete ? kExitOk : kExitRefused;

    // Every port at once, each its own transfer on a thread of its own.
    std::vector<TransferEvent> ends(t.ports.size());
    {
        // Each std::jthread joins in its destructor at the end of this block, so every slot of
        // ends is filled before it is read below. The threads capture t and ends by reference, and
        // both outlive the block.
        std::vector<std::jthread> senders;
        for (std::size_t i = 0; i < t.ports.size(); ++i)
            senders.emplace_back([&, i] { ends[i] = send_to(t, t.ports[i], t.ports[i] + ": "); });
    }
    std::size_t sent = 0;
    std::string failures;
    // With 8 ports, of which /dev/ttyUSB3 has NoReceiver, sent ends at 7 and failures at ";
    // /dev/ttyUSB3: no answer", printed as "7 of 8 terminals received APP.HIX; /dev/ttyUSB3: no
    // answer".
    for (std::size_t i = 0; i < t.ports.size(); ++i) {
        if (ends[i].status == TransferStatus::Complete) {
            ++sent;
            continue;
        }
        failures += "; " + t.ports[i] + ": " + short_reason(ends[i]);
    }
    const std::string name = std::filesystem::path(t.file).filename().string();
    const bool all = sent == t.ports.size();
    // The summary goes to stdout only when every port succeeded. A single failure sends the whole
    // line to stderr.
    std::fprintf(all ? stdout : stderr, "%zu of %zu terminals received %s%s\n", sent, t.ports.size(), name.c_str(),
                 failures.c_str());
    return all ? kExitOk : kExitRefused;
}

// Registers the command during static initialisation with run_transmit as its handler.
const Registration reg({"transmit", "FILE --port DEVICE [options]",
                        "send a file to one terminal or many at once over serial ports (YMODEM)", 80, 1, 100000,
                        run_transmit});

} // namespace

} // namespace formwick::cli
