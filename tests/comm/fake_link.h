// A serial link that records what is written and fails on demand.
#pragma once

#include "comm/serial_link.h"
#include "comm/ymodem_frame.h"

namespace formwick::test {

// Stands in for a serial port. It records the device and baud given to open and appends every
// write to `written`. open and write fail with the set message while open_error or write_error is
// not empty.
class FakeLink final : public SerialLink {
  public:
    bool open(const std::string& d, int b, std::string& error) override {
        device = d;
        baud = b;
        if (!open_error.empty()) error = open_error;
        // A failed open leaves is_open false, so a later close is not counted.
        is_open = open_error.empty();
        return is_open;
    }
    bool write(std::span<const std::uint8_t> bytes, std::string& error) override {
        if (!write_error.empty()) {
            error = write_error;
            return false;
        }
        written.insert(written.end(), bytes.begin(), bytes.end());
        return true;
    }
    // Counts only the close of an open link, so a repeated close adds nothing to `closes`.
    void close() override {
        if (is_open) ++closes;
        is_open = false;
    }

    std::string device, open_error, write_error;
    int baud = 0, closes = 0;
    bool is_open = false;
    ymodem::Bytes written;
};

} // namespace formwick::test
