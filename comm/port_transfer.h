// One transfer over a serial port, in either direction: it owns the port
// while the transfer runs, hands the engine (transfer_engine.h: a
// FileSender or a FolderReceiver) what arrives and sends what the engine
// says, reports progress events (transfer_event.h) and ends every transfer
// with exactly one final event.
//
// The contract a front end drives:
//
//   set_port(device)     the serial device ("/dev/ttyUSB0")
//   start(engine, now)   prepares the engine (reads the file, checks the
//                        folder), opens the port and starts the engine;
//                        false (after its final event) when it cannot start
//   abort(now)           stops a running transfer: the other side is told
//                        (CANs) at once; the final event (Aborted) follows
//                        when it has gone quiet, about a second later
//
// and, as the owner of the port and of the clock:
//
//   receive(bytes, now)  every byte that arrives on the port
//   tick(now)            when deadline() has passed (a timer)
//   port_lost(reason)    when the port reports an error
//
// until running() turns false. Every call returns at once (but for the
// port's own close, which lets the last bytes leave); all of them come from
// one thread, the one that receives the events. The transfer writes to the
// port and closes it when the transfer ends. `now` is any steady clock in
// milliseconds.
//
// Over an event-driven port (a window's QSerialPort): a SerialLink whose
// open/write/close use the port, the port's data-ready signal calling
// receive(), a single-shot timer set to deadline() after every call calling
// tick(), and the port's error signal calling port_lost(). The command
// line uses PosixSerialPort and drive_transfer() (posix_transfer.h); a
// fleet is one PortTransfer per port, each on a thread of its own.
#pragma once

#include "comm/serial_link.h"
#include "comm/serial_transfer.h"
#include "comm/transfer_engine.h"
#include "comm/transfer_event.h"

#include <span>
#include <string>

namespace formwick {

inline constexpr int kDefaultBaud = 115200;

class PortTransfer final : public SerialTransfer {
  public:
    PortTransfer(SerialLink& link, TransferObserver& observer, int baud = kDefaultBaud);
    ~PortTransfer() override;
    PortTransfer(const PortTransfer&) = delete;
    PortTransfer& operator=(const PortTransfer&) = delete;

    void set_port(std::string device) { device_ = std::move(device); }
    const std::string& port() const { return device_; }
    // Runs `engine`, which must outlive the transfer (or the next start).
    bool start(TransferEngine& engine, Millis now);
    void abort(Millis now) override;

    void receive(std::span<const std::uint8_t> bytes, Millis now) override;
    void tick(Millis now) override;
    void port_lost(const std::string& reason) override;

    bool running() const override { return engine_ != nullptr; }
    Millis deadline() const override;
    // The last event sent to the observer.
    const TransferEvent& last_event() const { return last_; }

  private:
    void after_step();
    void end(TransferStatus status, std::string text);
    void report(TransferEvent event);

    SerialLink& link_;
    TransferObserver& observer_;
    int baud_;
    std::string device_;
    TransferEngine* engine_ = nullptr; // set while a transfer runs (and the port is open)
    TransferEvent last_;
};

} // namespace formwick
