/*
 * Runs a transfer engine over a serial link. Each public call forwards to the engine, then
 * after_step() writes the engine's queued output and either ends the transfer or reports changed
 * progress. engine_ is set only while the port is open, and end() clears it, closes the link and
 * sends the final event.
 */
#include "comm/port_transfer.h"

#include <utility>

namespace formwick {

PortTransfer::PortTransfer(SerialLink& link, TransferObserver& observer, int baud)
    : link_(link), observer_(observer), baud_(baud) {}

// Nothing is reported here: the engine's cancel bytes go out, with write errors ignored, before
// the port closes.
PortTransfer::~PortTransfer() {
    // Going away mid-transfer still stops the other side; nobody is told.
    if (!engine_) return;
    engine_->abort(Millis{0});
    std::string ignored;
    link_.write(engine_->take_output(), ignored);
    link_.close();
}

bool PortTransfer::start(TransferEngine& engine, Millis now) {
    if (running()) return false;
    // Cleared first because end() takes a failed start's position from last_, so a refused start
    // gives 0 rather than the previous transfer's position.
    last_ = {};
    TransferEvent failure;
    if (!engine.prepare(failure)) {
        end(failure.status, std::move(failure.text));
        return false;
    }
    if (device_.empty()) {
        end(TransferStatus::PortError, "No serial port chosen");
        return false;
    }
    std::string error;
    if (!link_.open(device_, baud_, error)) {
        end(TransferStatus::PortError, "Cannot open the serial port " + device_ + ": " + error);
        return false;
    }
    engine_ = &engine;
    engine.start(now);
    after_step();
    return true;
}

void PortTransfer::abort(Millis now) {
    if (!engine_) return;
    engine_->abort(now);
    after_step();
}

void PortTransfer::receive(std::span<const std::uint8_t> bytes, Millis now) {
    if (!engine_) return;
    engine_->receive(bytes, now);
    after_step();
}

void PortTransfer::tick(Millis now) {
    if (!engine_) return;
    engine_->tick(now);
    after_step();
}

void PortTransfer::port_lost(const std::string& reason) {
    if (!engine_) return;
    std::string text = "The serial port " + device_ + " failed: " + reason;
    engine_->port_lost(text);
    end(TransferStatus::LinkError, std::move(text));
}

Millis PortTransfer::deadline() const { return engine_ ? engine_->deadline() : Millis::max(); }

void PortTransfer::after_step() {
    if (!engine_) return;
    const ymodem::Bytes out = engine_->take_output();
    std::string error;
    // A failed write counts as a lost port and ends the transfer with LinkError.
    if (!out.empty() && !link_.write(out, error)) {
        port_lost(error);
        return;
    }
    if (!engine_->running()) {
        TransferEvent ending = engine_->ending();
        end(ending.status, std::move(ending.text));
        return;
    }
    if (engine_->aborting()) return; // the final event comes when it ends
    TransferEvent event = engine_->progress(device_, baud_);
    // Only changed events are reported, so ticks with nothing new stay silent.
    if (!(event == last_)) report(std::move(event));
}

void PortTransfer::end(TransferStatus status, std::string text) {
    // Cleared before the final event so that running() is already false and the observer may start
    // another transfer.
    if (engine_) {
        engine_ = nullptr;
        link_.close();
    }
    TransferEvent event;
    // Complete shows 100; other endings keep the last reported position.
    event.position = status == TransferStatus::Complete ? 100 : last_.position;
    event.status = status;
    event.text = std::move(text);
    report(std::move(event));
}

void PortTransfer::report(TransferEvent event) {
    last_ = std::move(event);
    // A copy: the observer may start a new transfer, which replaces last_.
    const TransferEvent shown = last_;
    observer_.transfer_event(shown);
}

} // namespace formwick
