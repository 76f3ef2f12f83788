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

class OptionParser;

// Declares --baud N and --wait SECONDS on `parser`, into `line`.
void add_line_options(OptionParser& parser, LineOptions& line);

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
