// TerminalSession: the one owner of the simulated terminal's runs under the
// window.
//
// It owns the terminal host (real clock), the display, the RAM disk folder
// and the runtime thread, and offers start, stop and restart. The window
// holds one session and never manages threads itself.
//
// - start() stops the current run and starts the next on a new runtime
//   thread that first waits for the old one to end: two runs never overlap,
//   so the terminal's display, host and RAM disk serve one run at a time.
//   Each run has a run state of its own (runtime/run/run_context.h), made for it;
//   its transfer protocols ask the session for those set last
//   (set_protocols) when a transfer begins. start() itself does not wait.
// - stop() never waits for the runtime: it marks the run stopped, sets the
//   host's stop and wakes an open barcode request. A run waiting for a key,
//   a time-out or a barcode ends within milliseconds; a run busy without a
//   wait (an index rebuild) ends at its next wait. A stop issued before the
//   runtime thread reaches the runtime is kept: that run never enters it.
// - News (frames, LED, tones, barcode requests, run ends) reaches the
//   observer on the session's event thread (session_events.h).
//
// Threads: who owns what and who may call what.
//
//   window      the caller; lives as long as the session. Owns the session.
//               Calls start, stop, restart, wait_ended, wait_waiting,
//               running, key_press, set_alpha_mode, set_trigger_held,
//               answer_barcode and flush_events, and reads frames from
//               display() (frame_with_state) to paint. Never called back
//               directly: the observer posts to it.
//   events      one for the session's life (SessionEvents). Owns only the
//               news not yet delivered. Calls the observer, and nothing
//               else, with no lock of the session, host or display held.
//   runtime     one per run (runner_), from start() to the run's end; it
//               first joins the run before it. While inside host().run() it
//               owns the run's state and the services installed in it, and
//               is the only caller of the runtime and of the services:
//               the host's waits, keys, clock, LED and beeper, the display
//               (which draws under its draw lock), the RAM disk and the
//               barcode desk (read). Its refreshes, LED changes, tones and
//               its end become posts to the event thread.
//   tick        one per real-clock run, owned by the host (CTerminal),
//               started and ended inside run(). Every 20 ms: the key
//               count-down and the multi-tap commit under the host's lock,
//               the LED timers, and the tick callbacks (the busy
//               animation), which draw on the display under its draw lock.
//               Headless runs on a virtual clock have no tick thread: the
//               driver's advance() runs the ticks.
//
// Locks, each held only for short updates and never while waiting for a
// run: the session's mutex_ (the fields below it), the host's lock (key
// queue, multi-tap, count-down, the runtime's current wait), the display's
// draw lock, the barcode desk's and the event queue's own.
#pragma once

#include "model/parameters.h"
#include "simulator/core/display/stat_display.h"
#include "simulator/core/host/terminal_host.h"
#include "simulator/core/ramdisk/ram_disk.h"
#include "simulator/core/runner/run_options.h"
#include "simulator/core/session/barcode_exchange.h"
#include "simulator/core/session/session_events.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace formwick {

struct CommProtocols;

class TerminalSession {
public:
    using Routine = std::function<void()>;

    TerminalSession(std::filesystem::path ramdisk, SessionObserver* observer = nullptr);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Runs the runtime over a copy of `definition`, so later edits of the
    // caller's copy never reach a running run. Of `options` the session
    // reads the model; the display, the RAM disk, the beeper and a fresh
    // context for each run are its own.
    void start(const CParameters& definition, const RunOptions& options);
    // Runs any routine on the terminal (tests, benchmarks).
    void start(Routine routine, const RunOptions& options);
    void stop();
    // Stops and starts the last routine again, the second on other options
    // (another model).
    void restart();
    void restart(const RunOptions& options);
    // Waits (at most `limit`) until the latest run's thread has left the
    // runtime; true when it has, or when nothing was started.
    bool wait_ended(std::chrono::milliseconds limit);
    // Waits (at most `limit`) until the latest run has entered the runtime
    // and sits in a wait (a key, a time-out, a pause); false otherwise.
    bool wait_waiting(std::chrono::milliseconds limit);
    // True from start() until the latest run has ended.
    bool running() const;

    // Window thread.
    void key_press(int code) { host_.key_press(code); }
    void set_alpha_mode(bool on) { host_.set_alpha_mode(on); }
    void set_trigger_held(bool held) { host_.set_trigger_held(held); }
    void answer_barcode(std::optional<std::string> text) { barcodes_.answer(std::move(text)); }
    // The transfer protocols of Communicate from now on, in the running run
    // too (a PC folder chosen while it runs); empty members: the PC only
    // waits. A transfer under way keeps the protocols it began with.
    void set_protocols(const CommProtocols& protocols);
    // Who hears of the input of the runs (a test recorder); null: nobody.
    void set_input_listener(std::shared_ptr<InputListener> listener) { host_.set_input_listener(std::move(listener)); }

    CStatDisplay& display() { return display_; }
    CTerminal& host() { return host_; }
    LedView led() { return host_.led().view(); }
    const std::filesystem::path& ramdisk_folder() const { return ramdisk_.folder(); }
    // The RAM disk, for the window thread's file_open, put_file and remove_closed.
    CRamDisk& ramdisk() { return ramdisk_; }
    bool barcode_waiting() const { return barcodes_.waiting(); }
    // Waits until every piece of news so far has reached the observer.
    void flush_events() { events_.flush(); }

private:
    struct RunControl {
        std::atomic<bool> stopped{false};
        std::atomic<bool> entered{false};
        std::atomic<bool> ended{false};
    };
    // Hands the host's beeper sequences to the event thread.
    class EventAudio final : public AudioOutput {
    public:
        explicit EventAudio(SessionEvents& events) : events_(events) {}
        void play(std::int64_t at, const std::vector<ToneSegment>& sequence) override {
            events_.post_tones(at, sequence);
        }

    private:
        SessionEvents& events_;
    };

    void run_once(RunControl& control, const Routine& routine, const RunOptions& options);
    // Runtime thread: the protocols set last; null: the PC's.
    std::shared_ptr<const CommProtocols> protocols() const;

    SessionEvents events_;
    EventAudio audio_{events_};
    CStatDisplay display_;
    CRamDisk ramdisk_;
    CTerminal host_;
    BarcodeDesk barcodes_{events_};

    mutable std::mutex mutex_; // the fields below; never held while waiting for a run
    std::condition_variable endedWake_;
    std::shared_ptr<RunControl> current_;
    Routine routine_;
    RunOptions options_;
    std::shared_ptr<const CommProtocols> protocols_; // null: the PC's
    std::thread runner_; // the latest runtime thread; it joins the one before
};

} // namespace formwick
