// The input of the transfer targets: what the other side of a serial line
// says and when, as records
//
//   DELAY LENGTH BYTES...
//
// DELAY (one byte) is the silence before the bytes, in tens of
// milliseconds; LENGTH (one byte) counts the BYTES that follow. A record cut
// short by the end of the input keeps what it has. The seeds are real
// exchanges with lrzsz's rb and sb recorded in this form
// (ymodem_seed_recorder.cpp).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace formwick::fuzz {

struct LineRecord {
    std::chrono::milliseconds delay;
    std::span<const std::uint8_t> bytes;
};

inline std::vector<LineRecord> read_line_script(const std::uint8_t* data, std::size_t size) {
    std::vector<LineRecord> records;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::chrono::milliseconds delay(data[at] * 10);
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        records.push_back({delay, {data + at + 2, length}});
        at += 2 + length;
    }
    return records;
}

} // namespace formwick::fuzz
