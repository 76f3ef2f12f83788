// RunState: everything one run of the runtime keeps between calls, in one
// object, the way one interpreter state holds a whole interpreter.
//
// A host makes one RunState per run and makes it current on the run's own
// thread (ScopedRun) before it calls the runtime; the runtime reaches it
// only through current_run() and the accessors built on it (services(),
// rt_state(), app_parameters(), value_get(), db_state(), ...). Nothing of a
// run is process-wide, so several runs live in one process at once: the
// terminal in the window, Run Test beside it, tests side by side.
//
// A thread with no current run works on a state of its own, made on its
// first use and kept for the thread's life (unit tests that call one
// routine rely on it); it is never shared with another thread.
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
#include "runtime/db/db_state.h"
#include "runtime/runtime_state.h"
#include "runtime/services/terminal.h"
#include "runtime/text/busy.h"
#include "runtime/ui/communicate.h"
#include "runtime/ui/message.h"

#include <array>
#include <string>

namespace formwick {

class RunState {
public:
    RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // Installs the terminal's services for this run; null members get the
    // quiet null services of this state.
    void install(const Terminal& terminal);
    // Back to the null services (after the run).
    void uninstall() { install(Terminal{}); }

    Terminal services;             // never holds a null member
    RuntimeGlobals presentation;   // fonts, texts and settings of the presentation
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

// The calling thread's current run (or the thread's own state, see above).
RunState& current_run();

// Makes `run` current on this thread for the object's life, then puts back
// the run that was current before.
class ScopedRun {
public:
    explicit ScopedRun(RunState& run);
    ~ScopedRun();
    ScopedRun(const ScopedRun&) = delete;
    ScopedRun& operator=(const ScopedRun&) = delete;

private:
    RunState* previous_;
};

} // namespace formwick
