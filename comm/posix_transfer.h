// Runs a port transfer (sending or receiving) over a POSIX serial port in
// the calling thread, for the command line: reads what arrives, keeps the
// transfer's clock, and turns a stop request into an abort.
#pragma once

#include "comm/posix_serial_port.h"
#include "comm/serial_transfer.h"
#include "comm/transfer_engine.h"
#include "comm/transfer_event.h"

#include <atomic>

namespace formwick {

// Milliseconds of the steady clock, a transfer's `now`.
Millis steady_now();

// Drives a started `transfer` whose link is `port` until it ends.
// `stop` may be set from a signal handler or another thread: the transfer is
// then aborted within a tenth of a second (and ends when the receiver has
// taken the cancel).
void drive_transfer(SerialTransfer& transfer, PosixSerialPort& port, const std::atomic<bool>& stop);

// One whole transfer over the serial device `device` at `baud`: `engine`
// sends or receives, `observer` hears every event, `stop` aborts. The final
// event.
TransferEvent run_transfer(TransferEngine& engine, const std::string& device, int baud, TransferObserver& observer,
                           const std::atomic<bool>& stop);

} // namespace formwick
