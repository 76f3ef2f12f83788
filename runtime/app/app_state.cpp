/*
 * Thin accessors over fields of current_run(), so the definition and the goto state always belong
 * to whichever run is current.
 */
#include "runtime/app/app_state.h"

#include "runtime/run/run_context.h"

namespace formwick {

void app_set_parameters(const CParameters* parameters) { current_run().parameters = parameters; }

const CParameters& app_parameters() {
    // With no definition set, callers get an empty default definition instead of a null pointer.
    static const CParameters empty;
    const CParameters* p = current_run().parameters;
    return p ? *p : empty;
}

int app_goto_state() { return current_run().gotoState; }
void app_set_goto_state(int state) { current_run().gotoState = state; }

} // namespace formwick
