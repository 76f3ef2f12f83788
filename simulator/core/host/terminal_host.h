// CTerminal: the terminal host.
//
// It runs the runtime once per run() on the calling thread (the runtime
// thread) and provides every terminal service except the display and the
// files: the key queue with alpha-mode multi-tap, the 20 ms tick with its
// count-down and callback slots, the scanner, the clock, the beeper and the
// LED. stop() ends a run from any thread: every waiting service throws
// TerminalStop{1}, which run() catches.
//
// Waits block on a condition variable and wake on a key, on the stop or on
// their time-out. On the real clock (under the window) nothing spins. On a
// virtual clock, with more than one processor, the runtime's waits and the
// driver's wait_idle() and advance() first yield the processor for at most
// 200 us, with the lock released, before they sleep (spin_for_wake): the
// two sides hand the terminal to each other for every scripted key, and a
// sleep and wake-up through the kernel would cost more than the work in
// between. The key queue, the multi-tap state, the count-down and the
// description of the runtime's current wait share one lock, held only for
// short updates.
//
// Time. Under the window the clock is real and a tick thread ticks every
// 20 ms. In headless runs the clock is virtual: time passes only when the
// driver calls advance(), which runs the ticks that fall due and wakes the
// runtime's waits when their time comes. The driver waits for the runtime
// to settle (wait_idle) before each scripted step, so runs repeat exactly.
// Settled means waiting for input: a key, a key time-out, or the barcode
// dialog's polling for a scan (wait_ms between the runtime's scanner_arm and
// scanner_disarm); a pause of the runtime's own (any other wait_ms) is not, and wait_idle lets its time pass. Virtual time
// jumps over ticks that can change nothing (no count-down running, no
// letter pending, no LED timer due, no tick callback) and over the barcode
// dialog's polls, so a day of waiting takes a few steps.
#pragma once

#include "runtime/services/terminal.h"
#include "simulator/core/beeper/beeper.h"
#include "simulator/core/clock/host_clock.h"
#include "simulator/core/host/barcode_entry.h"
#include "simulator/core/host/host_calendar.h"
#include "simulator/core/host/input_listener.h"
#include "simulator/core/host/key_queue.h"
#include "simulator/core/host/scanner_state.h"
#include "simulator/core/host/tick_slots.h"
#include "simulator/core/keys/key_list.h"
#include "simulator/core/keys/multi_tap.h"
#include "simulator/core/led/led_state.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace formwick {

class RunContext;

// A host on one thread (the terminal in a browser page): the runtime's waits
// give the processor back to the page instead of sleeping on a condition,
// and the virtual clock follows the page's real time, so the ticks, the
// time-outs and the multi-tap commit run as they do on virtual time.
class PageYield {
public:
    virtual ~PageYield() = default;
    // Real time in milliseconds, on the same origin as the host clock.
    virtual HostClock::Millis real_now() = 0;
    // Returns to the page for at most `ms` of real time (earlier when the
    // page wakes the runtime, after a key); the host's lock is not held.
    virtual void pause(HostClock::Millis ms) = 0;
};

// What a run is given: the display and files of the simulated terminal, its
// key list, and where barcodes come from. Null display or files fall back
// to the quiet null services. `run` is the runtime's context for this run
// when the caller wants to look into it (a probe, the PC folder's
// protocols); null: the host makes a fresh one. A context serves one run.
// Every way a run starts (the window's session, the headless runner, the
// web terminal) goes through start_run (runner/run_start.h), which fills
// one of these from the run's options and calls CTerminal::run; that makes
// the context current on the run's thread.
struct RunSetup {
    RunContext* run = nullptr;
    DisplayService* display = nullptr;
    FileService* files = nullptr;
    std::span<const KeyListEntry> keys;
    BarcodeEntry* barcodes = nullptr;
};

enum class RunEnd {
    returned,    // the routine came back by itself
    stopped,     // the stop unwound it
    not_entered, // stopped before the routine was called
};

// How the runtime stands, as the driver of a virtual-time run sees it.
enum class RuntimeActivity {
    waiting,  // blocked in a service wait
    finished, // the run is over
    busy,     // still working after the driver's real-time limit
};

class CTerminal final : public KeyService {
public:
    static constexpr int kTickMs = 20;
    static constexpr int kTimeoutTicks = 250; // key_get_timeout: 5 s

    explicit CTerminal(ClockMode mode, AudioOutput* audio = nullptr);
    ~CTerminal() override;
    CTerminal(const CTerminal&) = delete;
    CTerminal& operator=(const CTerminal&) = delete;

    // Runs `routine` once on the calling thread, with a run state of its own
    // made current there and this terminal's services installed in it, and returns
    // when it has come back or been stopped. Exceptions other than the stop
    // pass through after the run has been cleaned up.
    RunEnd run(const RunSetup& setup, const std::function<void()>& routine);
    // Sets the stop and waits (at most 5 s) for the tick thread to end. The
    // runtime thread ends by itself at its next wait.
    void stop();

    // A simulated key press, from any thread; KEY_ALPHA toggles alpha mode
    // and KEY_MENU is left to the window: neither reaches the runtime.
    void key_press(int code);
    // Alpha mode follows the toggle key; a pending letter is committed first.
    void set_alpha_mode(bool on);
    bool alpha_mode() const;
    // Whether the pending multi-tap letter is drawn at the cursor (default on).
    void set_preview(bool on);
    int pending_letter() const;
    // Queues the pending multi-tap letter now, as its second would.
    void commit_pending_letter();
    // Who hears of the input from now on (null: nobody); see input_listener.h.
    void set_input_listener(std::shared_ptr<InputListener> listener);
    // The scanner reads only while the trigger key is held down.
    void set_trigger_held(bool held);
    bool trigger_held() const;
    int last_key() const;
    std::size_t queued_keys() const;

    // Virtual-time driving (headless runs and tests). wait_idle blocks until
    // the runtime waits for input or the run is over, for at most `limit` of
    // real time, letting the virtual time of the runtime's pauses pass;
    // on a fresh terminal it first waits for the run to begin (after a run
    // has ended it reports `finished` until the next one starts).
    RuntimeActivity wait_idle(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Lets `ms` of virtual time pass, letting the runtime react to every
    // wake-up before time goes on (ticks that can change nothing are
    // skipped). False when the runtime stayed busy past the real-time limit
    // after a wake-up.
    bool advance(HostClock::Millis ms, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // Waits yield to the page from now on (virtual clocks only; null: the
    // waits sleep on their condition again). Set before run().
    void set_page_yield(PageYield* yield);
    // Whether the runtime now waits for input (a key, a key time-out or a
    // scan), not in a pause of its own; for a page asking between events.
    bool waiting_for_input() const;
    // Brings the clock up to the page's time, running the ticks due by now;
    // the page calls it before it hands in input, so the input lands at the
    // time it happened.
    void follow_page_time();

    HostClock& clock() { return clock_; }
    HostCalendar& calendar() { return calendar_; }
    Beeper& beeper() { return beeper_; }
    LedState& led() { return led_; }

    // ---- KeyService
    int get() override;
    int get_timeout() override;
    int wait_for(const int* codes, int count) override;
    void flush() override;
    void unget(int code) override;
    int poll() override;
    void wait_ms(int ms) override;
    void scanner_arm(int read_mode) override;
    int scanner_read(char* buffer, int max_length) override;
    void scanner_disarm() override;
    int busy_start(TickCallback callback, void* context) override;
    int busy_stop(TickCallback callback, void* context) override;

private:
    // The runtime's current wait: what may end it, and what it is for.
    struct Wait {
        bool active = false;
        bool onKey = false;
        bool onCountdown = false;
        HostClock::Millis deadline = HostClock::kNever;
        bool forInput = true;  // false: a pause, which a driver does not stop at
        bool pollOnly = false; // its deadline only lets the runtime poll the scanner and keys again
    };
    enum class Phase { not_started, running, finished };
    // Input gathered under the lock and told to the listener after it.
    struct InputNews {
        std::shared_ptr<InputListener> listener;
        int committed = 0;
        int sent = 0;
        std::optional<bool> alpha;
        void tell() const;
    };

    void tick();
    void tick_thread_main();
    void start_tick_thread();
    void end_tick_thread();
    // Blocks the runtime until its wait is due; throws TerminalStop on stop.
    void block(std::unique_lock<std::mutex>& lock, Wait wait);
    void wake_if_due();  // lock held
    void throw_if_stopped() const; // lock held
    void queue_letter(int letter); // lock held
    // Virtual clocks, lock held: the time of the next tick that can change
    // anything, and one step of time towards `target` (see the top).
    HostClock::Millis next_useful_tick() const;
    void step_towards(HostClock::Millis target, std::unique_lock<std::mutex>& lock);
    void apply_tap(const TapEffect& effect); // lock held
    void draw_preview();                     // lock held
    void finish_run();
    // Wake the runtime's or the driver's wait and count the wake-up for
    // spin_for_wake().
    void wake_runtime();
    void wake_driver();
    // Before a thread sleeps on a condition: on a virtual clock, spins with
    // the lock released until the other side wakes it or a short time has
    // passed. The caller checks its condition again afterwards.
    void spin_for_wake(std::unique_lock<std::mutex>& lock);
    // One round of a wait on a page: the page has the processor until the
    // next useful tick, then time catches up with the page's real time.
    void yield_to_page(std::unique_lock<std::mutex>& lock);
    void catch_up_with_page(std::unique_lock<std::mutex>& lock);

    HostClock clock_;
    HostCalendar calendar_;
    NullAudioOutput nullAudio_;
    Beeper beeper_;
    LedState led_;
    TickSlots slots_;

    mutable std::mutex mutex_;
    std::condition_variable runtimeWake_; // the runtime's waits
    std::condition_variable driverWake_;  // wait_idle, advance, the end of the tick thread
    std::condition_variable tickWake_;    // the tick thread's sleep
    // Counts wake_runtime() and wake_driver() calls; written under the lock,
    // read without it while spinning.
    std::atomic<unsigned> wakes_{0};
    bool stop_ = false;
    Phase phase_ = Phase::not_started;
    Wait wait_;
    KeyQueue queue_;
    int countdown_ = 0;
    HostClock::Millis countdownSetAt_ = 0; // when key_get_timeout last set the count-down
    std::shared_ptr<InputListener> listener_;
    int lastKey_ = KEY_NONE;
    bool alpha_ = false;
    bool preview_ = true;
    MultiTap multiTap_;
    bool previewDue_ = false; // a tap's letter waits to be drawn
    std::vector<KeyListEntry> keyTable_;
    DisplayService* display_ = nullptr;
    BarcodeEntry* barcodes_ = nullptr;
    bool triggerHeld_ = false;
    ScannerState scanner_;
    bool barcodeDialog_ = false; // from the runtime's scanner_arm to its scanner_disarm

    // Tick thread of a real-clock run.
    std::thread tickThread_;
    bool tickRunning_ = false;
    bool tickQuit_ = false;
    // Virtual clocks: time of the next tick; every tick before it has run or
    // been skipped, so it always lies after now.
    HostClock::Millis nextTick_ = kTickMs;
    PageYield* pageYield_ = nullptr;
};

} // namespace formwick
