// The main menu's "Communicate" item and the seam to its transfer
// protocols.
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

// The PC's protocols: Ryvo waits for clear, Xaplink for any key; both
// report PROTOCOL_ABORTED.
CommProtocols rt_pc_protocols();

// The protocols of the current run; null members use the PC's.
CommProtocols& rt_protocols();

void communicate_menu();

} // namespace formwick
