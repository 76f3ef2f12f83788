/*
 * Runs a routine on its own thread against a virtual-time terminal while the calling thread plays
 * the key script, then gathers the result once both have ended.
 */
#include "simulator/core/runner/headless_run.h"

#include "simulator/core/runner/run_start.h"

#include <exception>
#include <thread>

namespace formwick {

HeadlessResult run_headless(const KeyScript& script, const std::function<void()>& routine,
                            const RunOptions& options, MessageSink& sink) {
    HeadlessResult result;
    if (!check_key_script(script, options.model, sink)) return result;

    CTerminal terminal(ClockMode::virtual_time, options.audio);
    terminal.set_input_listener(options.listener);
    ScriptBarcodes barcodes;

    // What the routine threw, other than the stop; reported once it has ended.
    std::string failure;
    // The runtime thread writes only result.end and failure, and both are read only after join, so
    // they need no lock.
    std::thread runtime([&] {
        try {
            result.end = start_run(terminal, options, &barcodes, routine);
        } catch (const std::exception& e) {
            failure = std::string("the run failed: ") + e.what();
        } catch (...) {
            failure = "the run failed with an unknown exception";
        }
    });

    ScriptExecutor executor(terminal, barcodes, options); // EXPECT FILE reads the run's RAM disk
    const bool played = executor.execute(script, sink);
    // The stop unwinds a routine still waiting on the terminal, so the join cannot hang when the
    // script finishes first.
    terminal.stop();
    runtime.join();

    if (!failure.empty()) sink.error(failure);
    result.ok = played && failure.empty();
    result.terminalMs = terminal.clock().now();
    result.warnings = executor.warnings();
    return result;
}

} // namespace formwick
