/*
 * Runs each routine on a thread of its own against the one host, display and RAM disk the session
 * owns, and chains the threads so each new one joins the one before it before it runs. start()
 * puts a fresh RunControl into current_ under mutex_. stop() marks that control, cancels an open
 * barcode read and stops the host. run_once() marks entered and ended on the control and wakes
 * endedWake_, and wait_ended, wait_waiting and running read those marks. Each run's transfer
 * protocols look up the latest set_protocols() value at every transfer and fall back to the PC's.
 */
#include "simulator/core/session/terminal_session.h"

#include "runtime/app/runtime_entry.h"
#include "runtime/run/run_context.h"
#include "runtime/ui/communicate.h"
#include "simulator/core/runner/run_start.h"

#include <algorithm>
#include <exception>

namespace formwick {

// The refresh handler and the LED listener only post to events_, so the runtime and tick threads
// never call the observer themselves; audio_ is declared before host_, so it is built before the
// host takes its address.
TerminalSession::TerminalSession(std::filesystem::path ramdisk, SessionObserver* observer)
    : events_(observer), ramdisk_(std::move(ramdisk)), host_(ClockMode::real, &audio_) {
    display_.set_refresh_handler([this] { events_.post_frame(); });
    host_.led().set_listener([this] { events_.post_led(); });
}

TerminalSession::~TerminalSession() {
    // Stopping first lets the latest run leave its waits, so the join below can end.
    stop();
    std::thread last;
    {
        std::lock_guard lock(mutex_);
        // The thread is moved out under the lock and joined outside it, because run_once takes
        // mutex_ to mark entered and ended. Joining only the latest thread is enough, since each
        // thread joins the one before it.
        last = std::move(runner_);
    }
    if (last.joinable()) last.join();
    // Delivers the run-ended news of the joined run before events_ is destroyed.
    events_.flush();
}

void TerminalSession::start(const CParameters& definition, const RunOptions& options) {
    // The copy lives behind a shared pointer, so the routine stays cheap to copy and restart()
    // runs the same definition again.
    auto parameters = std::make_shared<const CParameters>(definition);
    start([parameters] { runtime_main(*parameters); }, options);
}

void TerminalSession::start(Routine routine, const RunOptions& options) {
    // Called before the lock is taken, because stop() locks mutex_ itself.
    stop();
    auto control = std::make_shared<RunControl>();
    std::lock_guard lock(mutex_);
    routine_ = std::move(routine);
    options_ = options;
    current_ = control;
    std::thread previous = std::move(runner_);
    // The routine is captured by value, so a later start() that replaces routine_ leaves this
    // run's routine alone; the old control stays alive through its own thread's capture.
    runner_ = std::thread([this, previous = std::move(previous), control, routine = routine_, options]() mutable {
        if (previous.joinable()) previous.join();
        run_once(*control, routine, options);
    });
}

void TerminalSession::set_protocols(const CommProtocols& protocols) {
    // The copy is made before locking, so mutex_ is held only for the swap.
    auto copy = std::make_shared<const CommProtocols>(protocols);
    std::lock_guard lock(mutex_);
    protocols_ = std::move(copy);
}

std::shared_ptr<const CommProtocols> TerminalSession::protocols() const {
    std::lock_guard lock(mutex_);
    return protocols_;
}

// The order matters: the run is marked stopped before the host's stop is
// set. A runtime thread that has not reached the host yet sees the mark
// when it enters (the host clears its own stop at the start of a run); one
// that is already inside meets the host's stop at its next wait.
void TerminalSession::stop() {
    {
        std::lock_guard lock(mutex_);
        if (current_) current_->stopped = true;
    }
    // Wakes a barcode read that is blocked for the stopping run.
    barcodes_.cancel();
    host_.stop();
}

void TerminalSession::restart() {
    RunOptions options;
    {
        std::lock_guard lock(mutex_);
        options = options_;
    }
    restart(options);
}

void TerminalSession::restart(const RunOptions& options) {
    Routine routine;
    {
        std::lock_guard lock(mutex_);
        routine = routine_;
    }
    // When nothing was ever started, routine_ is empty and restart does nothing.
    if (routine) start(std::move(routine), options);
}

bool TerminalSession::wait_ended(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    std::shared_ptr<RunControl> control = current_;
    if (!control) return true;
    // The wait follows the control it captured, even if a later start() replaces current_.
    // run_once sets ended under mutex_ before it notifies, so the wake cannot be missed.
    return endedWake_.wait_for(lock, limit, [&] { return control->ended.load(); });
}

bool TerminalSession::wait_waiting(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    {
        std::unique_lock lock(mutex_);
        std::shared_ptr<RunControl> control = current_;
        if (!control) return false;
        // One deadline covers both waits: with a limit of 500 ms and an entry after 120 ms, the
        // host gets about 380 ms.
        if (!endedWake_.wait_until(lock, deadline, [&] { return control->entered || control->ended; })) return false;
        if (control->ended) return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A deadline already past is clamped to 0 ms rather than passed on as negative.
    return host_.wait_idle(std::max(left, std::chrono::milliseconds(0))) == RuntimeActivity::waiting;
}

bool TerminalSession::running() const {
    std::lock_guard lock(mutex_);
    // Stays true after stop() until the run's thread marks the end.
    return current_ && !current_->ended;
}

void TerminalSession::run_once(RunControl& control, const Routine& routine, const RunOptions& options) {
    // Hands the desk this run's stopped flag with every read.
    struct RunBarcodes final : BarcodeEntry {
        BarcodeDesk& desk;
        const std::atomic<bool>& stopped;
        RunBarcodes(BarcodeDesk& d, const std::atomic<bool>& s) : desk(d), stopped(s) {}
        std::optional<std::string> read_barcode(int max_length) override { return desk.read(max_length, stopped); }
    } barcodes(barcodes_, control.stopped);

    // Each transfer asks for the protocols set last, so a PC folder chosen
    // while the run waits in its menu serves the next Communicate.
    auto state = std::make_unique<RunContext>();
    // Taken once per run and used for each member the latest set leaves empty.
    const CommProtocols pc = rt_pc_protocols();
    state->protocols.ryvo_receive = [this, pc] {
        const auto p = protocols();
        // Each member falls back on its own: a set with only ryvo_receive still transmits through
        // the PC's.
        return p && p->ryvo_receive ? p->ryvo_receive() : pc.ryvo_receive();
    };
    state->protocols.ryvo_transmit = [this, pc](const char* const* files, int count) {
        const auto p = protocols();
        return p && p->ryvo_transmit ? p->ryvo_transmit(files, count) : pc.ryvo_transmit(files, count);
    };
    state->protocols.xaplink = [this, pc] {
        const auto p = protocols();
        return p && p->xaplink ? p->xaplink() : pc.xaplink();
    };
    RunOptions run = options;
    run.run = state.get();
    run.display = &display_;
    run.files = &ramdisk_;

    bool entered = false;
    RunEnd end = RunEnd::not_entered;
    std::string failure;
    try {
        end = start_run(host_, run, &barcodes, [&] {
            // A stop issued before this point ends the run here, before the routine is called, and
            // entered stays false.
            if (control.stopped) throw TerminalStop{1};
            entered = true;
            {
                std::lock_guard lock(mutex_);
                control.entered = true;
            }
            // Wakes wait_waiting once the run is inside.
            endedWake_.notify_all();
            routine();
        });
    } catch (const std::exception& e) {
        failure = std::string("the simulated terminal stopped on an error: ") + e.what();
    } catch (...) {
        failure = "the simulated terminal stopped on an unknown error";
    }
    // A run that never called the routine and did not fail is reported as not entered, whatever
    // start_run returned.
    if (!entered && failure.empty()) end = RunEnd::not_entered;
    // Posted before the run counts as ended, so whoever waited for the end
    // and then flushes the news hears of it.
    events_.post_run_ended(end, failure);
    {
        std::lock_guard lock(mutex_);
        control.ended = true;
    }
    // ended was set under mutex_ before this, so waiters that check it under the lock see it.
    endedWake_.notify_all();
}

} // namespace formwick
