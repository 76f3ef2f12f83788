// The busy animation shown while an index is rebuilt: an hourglass drawn
// at (56, 56) from the tick, over a screen saved to "WCURS.tmp".
#pragma once

namespace formwick {

// The animation's state in a run: written by busy_begin on the runtime
// thread before the tick callback is installed, then only by the tick.
struct BusyAnimation {
    int frame = 0;
    int countdown = 0;
};

void busy_begin();
void busy_end();

} // namespace formwick
