// What the owner of a port and of the clock drives, a port transfer
// (port_transfer.h) sending or receiving alike: bytes that arrive, the time
// passing, a port failure, and a stop. Test and benchmark harnesses wrap a
// transfer in one of their own (to record or pace what arrives).
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace formwick {

using Millis = std::chrono::milliseconds;

class SerialTransfer {
  public:
    virtual ~SerialTransfer() = default;
    virtual void abort(Millis now) = 0;
    virtual void receive(std::span<const std::uint8_t> bytes, Millis now) = 0;
    virtual void tick(Millis now) = 0;
    virtual void port_lost(const std::string& reason) = 0;
    virtual bool running() const = 0;
    // When tick() is due; meaningful while running.
    virtual Millis deadline() const = 0;
};

} // namespace formwick
