// What a listener hears of the input a terminal host hands to its run: the
// presses that reach the key queue, the letters multi-tap queues, alpha
// mode, the barcodes entered for a scan and the key time-outs the runtime
// took. The test recorder builds a key script from it.
//
// The host calls a listener after it has released its key lock, on the
// thread where the input happened: the window thread for presses and alpha
// mode, the tick thread for letters committed by their second, the runtime
// thread for barcodes and time-outs. A listener guards its own state and
// never calls back into the host.
#pragma once

#include "simulator/core/clock/host_clock.h"

#include <optional>
#include <string>

namespace formwick {

class InputListener {
public:
    virtual ~InputListener() = default;
    // A press queued as it is: outside alpha mode any key; in alpha mode a
    // key without letters (given by its own code, not its alpha code) or a
    // code no key of the keypad has (a letter typed on the PC keyboard).
    virtual void key_sent(int /*code*/) {}
    // A multi-tap letter reached the queue (by its second, by another key,
    // by a change of alpha mode or by commit_pending_letter).
    virtual void letter_committed(int /*letter*/) {}
    virtual void alpha_changed(bool /*on*/) {}
    // The barcode entered for a read, or nothing when the entry was cancelled.
    virtual void barcode_entered(const std::optional<std::string>& /*text*/) {}
    // The runtime's key wait with a time-out that began at `started` ran out
    // at `at` (host clock).
    virtual void timed_out(HostClock::Millis /*started*/, HostClock::Millis /*at*/) {}
};

} // namespace formwick
