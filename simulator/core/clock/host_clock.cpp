/*
 * In real mode a time is the steady-clock milliseconds since construction. In virtual mode it is a
 * stored atomic value that only advance_to moves, and only forward.
 */
#include "simulator/core/clock/host_clock.h"

namespace formwick {

HostClock::HostClock(ClockMode mode) : mode_(mode), origin_(std::chrono::steady_clock::now()) {}

HostClock::Millis HostClock::now() const {
    if (is_virtual()) return virtualNow_.load();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin_)
        .count();
}

void HostClock::advance_to(Millis ms) {
    // An earlier time is ignored: advance_to(50) after advance_to(100) leaves 100.
    if (ms > virtualNow_.load()) virtualNow_.store(ms);
}

std::chrono::steady_clock::time_point HostClock::real_point(Millis ms) const {
    // Times from half of kNever up map to the latest time point, so origin_ plus the time cannot
    // overflow.
    if (ms >= kNever / 2) return std::chrono::steady_clock::time_point::max();
    return origin_ + std::chrono::milliseconds(ms);
}

} // namespace formwick
