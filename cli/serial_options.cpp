/*
 * Parses the shared --baud and --wait options into a LineOptions, and while a StopOnSignal lives,
 * routes SIGINT and SIGTERM to a handler that only sets the atomic g_stop.
 */
#include "cli/serial_options.h"

#include "cli/option_parser.h"
#include "comm/posix_serial_port.h"

#include <csignal>

namespace formwick::cli {

std::atomic<bool> g_stop{false};

namespace {

extern "C" void request_stop(int) { g_stop.store(true); }

bool parse_number(const std::string& text, int low, int high, int& value) {
    // At most nine digits, so std::stoi never overflows an int: 999999999 is the largest text
    // taken, and signs, spaces and empty text are refused before conversion.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

} // namespace

void add_line_options(OptionParser& parser, LineOptions& line) {
    parser
        .value("--baud",
               [&parser, &line](const std::string& v) {
                   return (parse_number(v, 1, 99999999, line.baud) && is_supported_baud(line.baud)) ||
                          parser.refuse("unsupported baud rate " + v);
               })
        .value("--wait", [&parser, &line](const std::string& v) {
            return parse_number(v, 1, 86400, line.wait_seconds) ||
                   parser.refuse("--wait takes 1 to 86400 seconds, not " + v);
        });
}

StopOnSignal::StopOnSignal() {
    // Cleared first, so a Ctrl-C caught under an earlier StopOnSignal does not stop this one at
    // once.
    g_stop.store(false);
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
}

StopOnSignal::~StopOnSignal() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace formwick::cli
