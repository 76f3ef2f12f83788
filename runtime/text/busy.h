// The busy animation shown while an index is rebuilt: an hourglass drawn
// at (56, 56) from the tick, over a screen saved to "WCURS.tmp". Its state
// in a run is runtime/run/busy_state.h.
#pragma once

namespace formwick {

void busy_begin();
void busy_end();

} // namespace formwick
