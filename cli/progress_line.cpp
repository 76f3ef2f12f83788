/*
 * Prints a transfer's progress. show either rewrites one line in place or prints a new line
 * whenever the status, the tenth or the file changes. Final events go through line(), which first
 * ends any line left open in place. One mutex serializes output across every ProgressLine, so
 * lines from several threads never interleave.
 */
#include "cli/progress_line.h"

#include <mutex>

#include <unistd.h>

namespace formwick::cli {

namespace {
std::mutex g_output; // lines of transfers on other threads
} // namespace

ProgressLine::ProgressLine(std::string prefix)
    : prefix_(std::move(prefix)), rewrite_(prefix_.empty() && ::isatty(STDOUT_FILENO) != 0) {}

void ProgressLine::show(const TransferEvent& e) {
    // A final event is printed as a whole line, on stderr for a failure and on stdout otherwise.
    if (!is_under_way(e.status)) {
        line(is_failure(e.status) ? stderr : stdout, e.text);
        return;
    }
    const std::lock_guard lock(g_output);
    // The text up to its ':' names the file ("Receiving A.TXT: ..."); a new
    // file starts its tenths again.
    const std::string file = e.text.substr(0, e.text.find(':'));
    if (rewrite_) {
        // \r returns to the line's start, and the 70-column padding covers a longer earlier text.
        std::printf("\r%-70s %3d%%", e.text.c_str(), e.position);
        std::fflush(stdout);
        open_ = true;
    } else if (e.status != shownStatus_ || e.position / 10 != shownPosition_ / 10 || file != shownFile_) {
        std::printf("%s%3d%% %s\n", prefix_.c_str(), e.position, e.text.c_str());
        std::fflush(stdout);
    }
    // Recorded in rewrite mode too, though only the line-per-tenth mode reads these values.
    shownStatus_ = e.status;
    shownPosition_ = e.position;
    shownFile_ = file;
}

void ProgressLine::line(std::FILE* to, const std::string& text) {
    const std::lock_guard lock(g_output);
    end_line();
    std::fprintf(to, "%s%s\n", prefix_.c_str(), text.c_str());
    std::fflush(to);
}

void ProgressLine::end_line() {
    if (!open_) return;
    std::printf("\n");
    open_ = false;
}

} // namespace formwick::cli
