// RunContext: everything one run of the runtime keeps between calls, in
// one object, the way one interpreter state holds a whole interpreter. Each
// part has a small header of its own beside this one; the features above
// reach their part through its accessor.
//
// A host makes one RunContext per run and makes it current on the run's own
// thread (ScopedRun) before it calls the runtime; the runtime reaches it
// only through current_run() and the accessors built on it (services(),
// rt_state(), app_parameters(), value_get(), db_state(), ...). Nothing of a
// run is process-wide, so several runs live in one process at once: the
// terminal in the window, Run Test beside it, tests side by side.
//
// There is no hidden fallback: every entry point (a command, a window, a
// bench, a fuzz target, a test) makes its run and makes it current. A call
// into the runtime on a thread with no current run stops the program with
// a message saying so, in every build type.
//
// Threads: who may touch what.
//
//   runtime   the thread the host made the state current on. Owns every
//             member from the start of the run to its end, and is the only
//             one to call through `services`, except as below.
//   tick      the host's timer thread of a real-clock run. Touches only
//             `busy` and the display service, and only from the tick
//             callback the runtime installed with busy_start() (it is handed
//             this state as its context): the host calls it under the
//             slots' lock, so busy_start() happens before the first call
//             and no call is running once busy_stop() has returned.
//   player    the thread driving a headless run (key scripts). Reads
//             `values` and `shownMessage` through RuntimeProbe, only while
//             the runtime sits in a wait: the host's lock, taken by the
//             runtime before it waits and by the player before it reads,
//             orders the two.
//   creator   the host, or whoever made the state. Makes it, installs the
//             services before the run and uninstalls them after it, and may
//             read it once the run has ended. A state serves one run.
#pragma once

#include "model/field_refs.h"
#include "model/parameters.h"
#include "runtime/run/busy_state.h"
#include "runtime/run/comm_protocols.h"
#include "runtime/run/db_state.h"
#include "runtime/run/null_services.h"
#include "runtime/run/presentation_state.h"
#include "runtime/run/shown_message.h"
#include "runtime/run/terminal_calls.h"

#include <array>
#include <string>

namespace formwick {

class RunContext {
public:
    RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // Installs the terminal's services for this run; null members get the
    // quiet null services of this state.
    void install(const Terminal& terminal);
    // Back to the null services (after the run).
    void uninstall() { install(Terminal{}); }

    Terminal services;             // never holds a null member
    PresentationState presentation; // fonts, texts and settings of the presentation
    const CParameters* parameters = nullptr; // the definition being run, or null
    int gotoState = -1;            // the state a failed lookup asks for, or -1
    std::array<std::string, kFieldRefCount> values; // every field reference's value
    BusyAnimation busy;            // the hourglass drawn from the tick
    DbRunState db;                 // block cache, record line, last failure
    RtShownMessage shownMessage;   // the message box waiting for its answer
    CommProtocols protocols;       // the transfer protocols; null members: the PC's

private:
    services_detail::NullDisplay nullDisplay_;
    services_detail::NullKeys nullKeys_;
    services_detail::NullClock nullClock_;
    services_detail::NullSound nullSound_;
    services_detail::NullLeds nullLeds_;
    services_detail::NullFiles nullFiles_;
};

// The calling thread's current run. With none, it writes what went wrong
// to the standard error and aborts: a runtime call outside a run is a
// fault of its caller, never something to go on from.
RunContext& current_run();

// Whether the calling thread has a current run.
bool has_current_run();

// Makes `run` current on this thread for the object's life, then puts back
// the run that was current before.
class ScopedRun {
public:
    explicit ScopedRun(RunContext& run);
    ~ScopedRun();
    ScopedRun(const ScopedRun&) = delete;
    ScopedRun& operator=(const ScopedRun&) = delete;

private:
    RunContext* previous_;
};

// A run of its own for an entry point that calls the runtime directly (a
// command, a bench, a fuzz target, a test): made, made current on this
// thread and given `terminal`'s services for the object's life.
class CurrentRun {
public:
    explicit CurrentRun(const Terminal& terminal = Terminal{}) : current_(run_) { run_.install(terminal); }
    CurrentRun(const CurrentRun&) = delete;
    CurrentRun& operator=(const CurrentRun&) = delete;

    RunContext& context() { return run_; }

private:
    RunContext run_;
    ScopedRun current_;
};

} // namespace formwick
