// The main menu's "Communicate" item; the run's protocols it calls are in
// runtime/run/comm_protocols.h.
#pragma once

#include "runtime/run/comm_protocols.h"

namespace formwick {

// The PC's protocols: Ryvo waits for clear, Xaplink for any key; both
// report PROTOCOL_ABORTED.
CommProtocols rt_pc_protocols();

void communicate_menu();

} // namespace formwick
