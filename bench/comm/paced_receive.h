// The other direction of a paced line: bytes that arrive on a pty reach the
// transfer only when a line of the given baud rate would have carried them
// (10 bits a byte, 8N1), so a sender on a pty that is not paced (sb) is
// received at the pace of a cable.
#pragma once

#include "comm/serial_transfer.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace formwick::bench {

class PacedReceive final : public SerialTransfer {
  public:
    PacedReceive(SerialTransfer& inner, int baud) : inner_(inner), baud_(baud) {}

    void abort(Millis now) override { inner_.abort(now); }
    void receive(std::span<const std::uint8_t> bytes, Millis now) override {
        line_free_ = std::max(line_free_, now) + Millis(static_cast<long long>(bytes.size()) * 10 * 1000 / baud_);
        pending_.push_back({line_free_, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
    void tick(Millis now) override {
        while (!pending_.empty() && pending_.front().at <= now) {
            inner_.receive(pending_.front().bytes, now);
            pending_.pop_front();
        }
        inner_.tick(now);
    }
    void port_lost(const std::string& reason) override { inner_.port_lost(reason); }
    bool running() const override { return inner_.running(); }
    Millis deadline() const override {
        return pending_.empty() ? inner_.deadline() : std::min(inner_.deadline(), pending_.front().at);
    }

  private:
    struct Piece {
        Millis at;
        std::vector<std::uint8_t> bytes;
    };
    SerialTransfer& inner_;
    int baud_;
    Millis line_free_{0};
    std::deque<Piece> pending_;
};

} // namespace formwick::bench
