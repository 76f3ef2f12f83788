// The protocol end of a port transfer (port_transfer.h): the sender of one
// file (file_sender.h) or the receiver of a batch into a folder
// (folder_receiver.h). An engine has no port and no clock of its own: the
// transfer feeds it what arrives and the time, and sends what it has to
// say. It says, in its own words, how far it is and how it ended.
#pragma once

#include "comm/transfer_event.h"
#include "comm/ymodem_frame.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace formwick {

using Millis = std::chrono::milliseconds;

class TransferEngine {
  public:
    virtual ~TransferEngine() = default;

    // Gets ready before the port opens: the file to send is read, the folder
    // to receive into is there. False with the final event's status and
    // text when it is not; the port is then never opened.
    virtual bool prepare(TransferEvent& failure) = 0;
    // The port is open: the first step (a receiver asks for a file, a
    // sender waits to be asked).
    virtual void start(Millis now) = 0;
    virtual void receive(std::span<const std::uint8_t> bytes, Millis now) = 0;
    // Acts on a passed deadline; does nothing before it.
    virtual void tick(Millis now) = 0;
    // Tells the other side to stop; the engine ends once it is quiet.
    virtual void abort(Millis now) = 0;
    // The port failed and the transfer ends at once with `why`: what was
    // under way is abandoned.
    virtual void port_lost(const std::string& why) = 0;

    // The bytes to send now, in order; empties the queue.
    virtual ymodem::Bytes take_output() = 0;
    virtual bool running() const = 0;
    // Ending after an abort or a refusal: no progress to report until it ends.
    virtual bool aborting() const = 0;
    // When tick() is due; meaningful while running.
    virtual Millis deadline() const = 0;

    // While running: the event under way, for the port `device` at `baud`.
    virtual TransferEvent progress(const std::string& device, int baud) const = 0;
    // Once it has ended: its final status and text (the position is the
    // transfer's to give).
    virtual TransferEvent ending() const = 0;
};

} // namespace formwick
