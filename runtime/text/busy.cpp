#include "runtime/text/busy.h"

#include "runtime/pictures/pictures.h"
#include "runtime/run/run_context.h"

namespace formwick {

namespace {

constexpr const char* kBusyScreenFile = "WCURS.tmp";
constexpr int kBusyTicksPerFrame = 25; // 25 x 20 ms: a new frame every 500 ms
constexpr int kBusyX = 56;
constexpr int kBusyY = 56;

// On the timer thread, every 20 ms, with the run it animates: the timer
// thread has no current run, so it draws through the run's own display.
void busy_tick(void* context) {
    RunContext& run = *static_cast<RunContext*>(context);
    BusyAnimation& busy = run.busy;
    if (--busy.countdown > 0) return;
    busy.frame = busy.frame >= kHourglassFrames - 1 ? 0 : busy.frame + 1;
    run.services.display->image(kBusyX, kBusyY, picture_hourglass(busy.frame));
    busy.countdown = kBusyTicksPerFrame;
}

} // namespace

void busy_begin() {
    display_save(kBusyScreenFile);
    RunContext& run = current_run();
    run.busy.frame = 10; // past the last frame, so the first one shown is frame 0
    run.busy.countdown = kBusyTicksPerFrame;
    busy_start(busy_tick, &run);
}

void busy_end() {
    busy_stop(busy_tick, &current_run());
    // Without the saved screen the last frame simply stays.
    if (display_restore(kBusyScreenFile) == 0) file_remove(kBusyScreenFile);
}

} // namespace formwick
