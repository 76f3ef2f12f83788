/*
 * Keeps a fixed array of callback slots behind one mutex: install and remove change the slots and
 * the atomic used_ count, and call_all runs the filled slots in array order while holding that
 * lock.
 */
#include "simulator/core/host/tick_slots.h"

namespace formwick {

int TickSlots::install(TickCallback callback, void* context) {
    std::lock_guard lock(mutex_);
    // A pair that is already installed is left alone and still reports 0, so used_ is never
    // counted twice for it.
    for (const Slot& slot : slots_)
        if (slot.callback == callback && slot.context == context) return 0;
    for (Slot& slot : slots_) {
        if (!slot.callback) {
            slot = Slot{callback, context};
            ++used_;
            return 0;
        }
    }
    return -1;
}

int TickSlots::remove(TickCallback callback, void* context) {
    std::lock_guard lock(mutex_);
    for (Slot& slot : slots_) {
        if (slot.callback && slot.callback == callback && slot.context == context) {
            slot = Slot{};
            --used_;
        }
    }
    return 0;
}

void TickSlots::clear() {
    std::lock_guard lock(mutex_);
    slots_.fill(Slot{});
    used_ = 0;
}

void TickSlots::call_all() {
    std::lock_guard lock(mutex_);
    for (const Slot& slot : slots_)
        if (slot.callback) slot.callback(slot.context);
}

} // namespace formwick
