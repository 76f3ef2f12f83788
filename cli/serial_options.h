// The options the serial commands (transmit, receive) share: the line speed
// and the wait for the other side, and the stop on Ctrl-C.
#pragma once

#include <atomic>
#include <string>

namespace formwick::cli {

struct LineOptions {
    int baud = 115200;
    int wait_seconds = 60;
};

// Takes `option` with `value` when it is --baud or --wait. Returns false
// when the option is not one of them; sets `error` when the value is bad.
bool parse_line_option(const std::string& option, const std::string& value, LineOptions& line, std::string& error);

// Set by Ctrl-C (SIGINT) and SIGTERM while a StopOnSignal lives.
extern std::atomic<bool> g_stop;

class StopOnSignal {
  public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;
};

} // namespace formwick::cli
