#include "cli/serial_options.h"

#include "comm/posix_serial_port.h"

#include <csignal>

namespace formwick::cli {

std::atomic<bool> g_stop{false};

namespace {

extern "C" void request_stop(int) { g_stop.store(true); }

bool parse_number(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

} // namespace

bool parse_line_option(const std::string& option, const std::string& value, LineOptions& line, std::string& error) {
    if (option == "--baud") {
        if (!parse_number(value, 1, 99999999, line.baud) || !is_supported_baud(line.baud))
            error = "unsupported baud rate " + value;
        return true;
    }
    if (option == "--wait") {
        if (!parse_number(value, 1, 86400, line.wait_seconds)) error = "--wait takes 1 to 86400 seconds, not " + value;
        return true;
    }
    return false;
}

StopOnSignal::StopOnSignal() {
    g_stop.store(false);
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
}

StopOnSignal::~StopOnSignal() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace formwick::cli
