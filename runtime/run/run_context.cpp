/*
 * Keeps one thread-local pointer to the current RunContext, and every runtime accessor goes
 * through it. ScopedRun sets and restores the pointer, and a lookup with no run set aborts with a
 * message.
 */
#include "runtime/run/run_context.h"

#include <cstdio>
#include <cstdlib>

namespace formwick {

namespace {

// The one current-run pointer: set only by ScopedRun, on the run's thread.
thread_local RunContext* current = nullptr;

[[noreturn]] void no_current_run() {
    std::fputs("formwick: the runtime was called on a thread with no current run; the caller must make "
               "a RunContext current (ScopedRun) first\n",
               stderr);
    std::fflush(stderr);
    std::abort();
}

} // namespace

// Starts on the null services, so services never holds a null member even before install.
RunContext::RunContext() { uninstall(); }

void RunContext::install(const Terminal& t) {
    services.display = t.display ? t.display : &nullDisplay_;
    services.keys = t.keys ? t.keys : &nullKeys_;
    services.clock = t.clock ? t.clock : &nullClock_;
    services.sound = t.sound ? t.sound : &nullSound_;
    services.leds = t.leds ? t.leds : &nullLeds_;
    services.files = t.files ? t.files : &nullFiles_;
}

RunContext& current_run() {
    if (!current) no_current_run();
    return *current;
}

bool has_current_run() { return current != nullptr; }

// Saving the previous pointer lets scopes nest: the innermost run stays current until its scope
// ends.
ScopedRun::ScopedRun(RunContext& run) : previous_(current) { current = &run; }

ScopedRun::~ScopedRun() { current = previous_; }

// The accessors of the parts, each over the current run.
const Terminal& services() { return current_run().services; }
void services_install(const Terminal& terminal) { current_run().install(terminal); }
void services_uninstall() { current_run().uninstall(); }
PresentationState& rt_state() { return current_run().presentation; }
DbRunState& db_state() { return current_run().db; }
CommProtocols& rt_protocols() { return current_run().protocols; }

} // namespace formwick
