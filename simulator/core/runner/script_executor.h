// Plays a key script into a running virtual-time terminal.
//
// Before every command the executor waits for the runtime to settle in a
// wait, so each key is taken before the next one comes and a run repeats
// exactly. Commands are dispatched through a table, one handler each.
#pragma once

#include "simulator/core/host/terminal_host.h"
#include "simulator/core/runner/expectation_probe.h"
#include "simulator/core/runner/expectation_rewrites.h"
#include "simulator/core/runner/key_script.h"
#include "simulator/core/runner/run_options.h"
#include "simulator/core/runner/screen_dump.h"
#include "simulator/core/runner/script_barcodes.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>

namespace formwick {

// What needs the terminal model: keys it lacks, characters it cannot type.
// Reports "line N: ..." for each; true when there is nothing.
bool check_key_script(const KeyScript& script, TerminalModel model, MessageSink& sink);

class ScriptExecutor {
public:
    ScriptExecutor(CTerminal& terminal, ScriptBarcodes& barcodes, const RunOptions& options);

    // Runs the commands in order; stops at the first that fails (reported
    // to `sink`) and returns false then. Waits for the runtime to settle
    // after the last command.
    bool execute(const KeyScript& script, MessageSink& sink);

    // What the player warned of, each as "line N: ...": a scan the terminal
    // refused or no barcode read took, where no EXPECT SCAN line after the
    // SCAN says the script expects it.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    using Handler = bool (ScriptExecutor::*)(const ScriptCommand&, MessageSink&);
    static Handler handler(ScriptOp op);

    bool settle(const ScriptCommand& cmd, MessageSink& sink, bool finishedIsFine);
    bool press(int code, const ScriptCommand& cmd, MessageSink& sink);
    bool commit_pending_letter(const ScriptCommand& cmd, MessageSink& sink);
    bool commit_letter_before(int code, const ScriptCommand& cmd, MessageSink& sink);
    void note(const ScriptCommand& cmd, const std::string& text);
    void warn(const ScriptCommand& cmd, const std::string& text);

    bool do_press(const ScriptCommand& cmd, MessageSink& sink);
    bool do_digits(const ScriptCommand& cmd, MessageSink& sink);
    bool do_type(const ScriptCommand& cmd, MessageSink& sink);
    bool do_scan(const ScriptCommand& cmd, MessageSink& sink);
    bool do_wait(const ScriptCommand& cmd, MessageSink& sink);
    bool do_screen(const ScriptCommand& cmd, MessageSink& sink);
    bool do_alpha(const ScriptCommand& cmd, MessageSink& sink);
    bool do_clock(const ScriptCommand& cmd, MessageSink& sink);
    bool do_file(const ScriptCommand& cmd, MessageSink& sink);
    bool do_expect_screen(const ScriptCommand& cmd, MessageSink& sink);
    bool do_expect_line(const ScriptCommand& cmd, MessageSink& sink);
    bool do_expect_lines(const ScriptCommand& cmd, MessageSink& sink);
    bool do_expect_variable(const ScriptCommand& cmd, MessageSink& sink);
    bool do_expect_no_file(const ScriptCommand& cmd, MessageSink& sink);
    bool do_expect_bytes(const ScriptCommand& cmd, MessageSink& sink);
    bool do_expect_box(const ScriptCommand& cmd, MessageSink& sink);
    bool do_expect_scan(const ScriptCommand& cmd, MessageSink& sink);
    // Whether an EXPECT SCAN line between this SCAN and the next expects `mishap`.
    bool scan_mishap_expected(ScanMishap mishap) const;

    // Reports a failed expectation: the line, what was expected, what was
    // found, and the screen as text. Always false.
    bool expectation_failed(const ScriptCommand& cmd, MessageSink& sink, const std::string& expected,
                            const std::string& found);
    // The lines of the RAM disk file of `cmd`; false, reported, when there
    // is no such file.
    bool file_lines(const ScriptCommand& cmd, MessageSink& sink, std::vector<std::string>& lines);
    // Under snapshot approval: adds the rewrite of a failed screen or file
    // expectation and returns true.
    bool approve_screen(const ScriptCommand& cmd);
    bool approve_file(const ScriptCommand& cmd);
    bool save_numbered_png(const ScriptCommand& cmd, MessageSink& sink);

    CTerminal& terminal_;
    ScriptBarcodes& barcodes_;
    RunOptions options_;
    int printedScreens_ = 0;
    const KeyScript* script_ = nullptr;
    std::size_t current_ = 0; // the command being run
    struct LastScan {
        int line = 0;
        bool refused = false, notRead = false;
    } lastScan_;
    std::vector<std::string> warnings_;
};

} // namespace formwick
