// The busy animation's part of a run: which hourglass frame shows and how
// many ticks are left until the next one.
#pragma once

namespace formwick {

// Written by busy_begin on the runtime thread before the tick callback is
// installed, then only by the tick.
struct BusyAnimation {
    int frame = 0;
    int countdown = 0;
};

} // namespace formwick
