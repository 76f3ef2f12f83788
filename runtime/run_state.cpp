#include "runtime/run_state.h"

namespace formwick {

namespace {

// The one current-run pointer: set only by ScopedRun, on the run's thread.
thread_local RunState* current = nullptr;

RunState& thread_own_run() {
    thread_local RunState own;
    return own;
}

} // namespace

RunState::RunState() { uninstall(); }

void RunState::install(const Terminal& t) {
    services.display = t.display ? t.display : &nullDisplay_;
    services.keys = t.keys ? t.keys : &nullKeys_;
    services.clock = t.clock ? t.clock : &nullClock_;
    services.sound = t.sound ? t.sound : &nullSound_;
    services.leds = t.leds ? t.leds : &nullLeds_;
    services.files = t.files ? t.files : &nullFiles_;
}

RunState& current_run() { return current ? *current : thread_own_run(); }

ScopedRun::ScopedRun(RunState& run) : previous_(current) { current = &run; }

ScopedRun::~ScopedRun() { current = previous_; }

// The accessors of the layers, each over the current run.
const Terminal& services() { return current_run().services; }
void services_install(const Terminal& terminal) { current_run().install(terminal); }
void services_uninstall() { current_run().uninstall(); }
RuntimeGlobals& rt_state() { return current_run().presentation; }
DbRunState& db_state() { return current_run().db; }
CommProtocols& rt_protocols() { return current_run().protocols; }

} // namespace formwick
