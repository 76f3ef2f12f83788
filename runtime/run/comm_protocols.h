// The transfer protocols of a run: the seam through which the main menu's
// "Communicate" reaches them.
//
// The protocols run on the terminal; the PC only waits as they would until
// the user cancels. Tests and other hosts replace them through
// rt_protocols() to reach the outcomes of a real transfer.
#pragma once

#include <functional>

namespace formwick {

inline constexpr int PROTOCOL_ABORTED = -1; // cancelled by the user
// Any other negative result is a failed transfer.

// Each protocol may carry state of its own (a PC folder), so a run's
// protocols are its own and two runs in one process never share them.
struct CommProtocols {
    // Network protocol, receiving: the number of data files received (> 0).
    std::function<int()> ryvo_receive;
    // Network protocol, sending the given data files: 0 on success.
    std::function<int(const char* const* files, int count)> ryvo_transmit;
    // Serial protocol: 0 on success.
    std::function<int()> xaplink;
};

// The protocols of the current run; null members use the PC's.
CommProtocols& rt_protocols();

} // namespace formwick
