/*
 * Drives a SerialTransfer from a blocking read loop on a POSIX port, checking a stop flag between
 * reads and passing the steady clock as each call's now.
 */
#include "comm/posix_transfer.h"

#include "comm/port_transfer.h"

#include <algorithm>

namespace formwick {

namespace {

constexpr Millis kStopCheck{100}; // how often a stop request is looked at while waiting

} // namespace

Millis steady_now() {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

void drive_transfer(SerialTransfer& transfer, PosixSerialPort& port, const std::atomic<bool>& stop) {
    std::uint8_t buffer[4096];
    bool aborted = false;
    while (transfer.running()) {
        // abort() is called once; later passes only wait for the engine to end.
        if (stop.load() && !aborted) {
            transfer.abort(steady_now());
            aborted = true;
        }
        // The read waits until the deadline but never longer than kStopCheck: a deadline 2500 ms
        // away gives 100 ms and a passed one gives 0, so stop is seen within a tenth of a second.
        const Millis wait = std::clamp(transfer.deadline() - steady_now(), Millis{0}, kStopCheck);
        std::string error;
        const long n = port.read(buffer, sizeof buffer, wait, error);
        if (n < 0) {
            transfer.port_lost(error);
            break;
        }
        if (n > 0) transfer.receive({buffer, static_cast<std::size_t>(n)}, steady_now());
        transfer.tick(steady_now());
    }
}

TransferEvent run_transfer(TransferEngine& engine, const std::string& device, int baud, TransferObserver& observer,
                           const std::atomic<bool>& stop) {
    PosixSerialPort port;
    PortTransfer transfer(port, observer, baud);
    transfer.set_port(device);
    if (transfer.start(engine, steady_now())) drive_transfer(transfer, port, stop);
    return transfer.last_event();
}

} // namespace formwick
