// The progress of a transfer on the terminal: rewritten in place on a
// terminal, else one line per tenth of a file so that logs stay short. Lines
// of several transfers at once (one per port) carry the port as a prefix and
// are never rewritten; whole lines never mix.
#pragma once

#include "comm/transfer_event.h"

#include <cstdio>
#include <string>

namespace formwick::cli {

class ProgressLine {
  public:
    // `prefix` goes before every line ("/dev/ttyUSB0: "); a line is
    // rewritten in place only without one and when stdout is a terminal.
    explicit ProgressLine(std::string prefix = "");

    // An event under way moves the progress; a final one prints its text, on
    // stderr when it is a failure.
    void show(const TransferEvent& event);
    // A line of its own.
    void line(std::FILE* to, const std::string& text);

  private:
    void end_line();

    std::string prefix_;
    bool rewrite_;
    bool open_ = false;
    TransferStatus shownStatus_ = TransferStatus::Complete;
    int shownPosition_ = -1;
    std::string shownFile_;
};

} // namespace formwick::cli
