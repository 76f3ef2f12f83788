/*
 * Writes and scans Intel HEX text. hex_record formats one record with its checksum; write_block
 * cuts a block into data records, putting an extended linear address record first whenever the
 * upper address half differs from HexOutput's segment; write_end closes the file. read_range
 * gathers data bytes back, keeping the upper address in the caller's segment from call to call.
 */
#include "appfile/hex_records.h"

#include "appfile/hex_digits.h"

#include <algorithm>

namespace formwick {

namespace {

void append_line(HexOutput& out, std::string_view record) {
    out.text += record;
    out.text += "\r\n";
}

} // namespace

std::string hex_record(std::uint8_t type, std::uint16_t address, const std::uint8_t* data, std::size_t count) {
    std::string s;
    s.reserve(11 + 2 * count);
    s += ':';
    // The sum starts from the header bytes, the loop adds each data byte, and the two's complement
    // of its low byte is written last. Example: count 2, address 0, type 04, data 00 01 sum to 7,
    // giving checksum F9 and ":020000040001F9".
    std::uint8_t sum = static_cast<std::uint8_t>(count + (address >> 8) + (address & 0xFF) + type);
    append_hex_byte(s, static_cast<std::uint8_t>(count));
    append_hex_byte(s, static_cast<std::uint8_t>(address >> 8));
    append_hex_byte(s, static_cast<std::uint8_t>(address));
    append_hex_byte(s, type);
    for (std::size_t i = 0; i < count; ++i) {
        append_hex_byte(s, data[i]);
        sum = static_cast<std::uint8_t>(sum + data[i]);
    }
    append_hex_byte(s, static_cast<std::uint8_t>(-sum));
    return s;
}

void write_block(const std::uint8_t* bytes, HexOutput& out, std::uint32_t address, std::size_t length) {
    while (length > 0) {
        std::uint32_t upper = address >> 16;
        // The upper half is checked only at the start of each record. Example: 40 bytes at 0x1FFF0
        // give an 04 record for 0001, 16 bytes at FFF0, an 04 record for 0002, then 16 bytes at
        // 0000 and 8 at 0010.
        if (upper != out.segment) {
            const std::uint8_t half[2] = {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)};
            append_line(out, hex_record(0x04, 0, half, 2));
            out.segment = upper;
        }
        std::size_t n = std::min(length, kHexMaxDataBytes);
        append_line(out, hex_record(0x00, static_cast<std::uint16_t>(address), bytes, n));
        address += static_cast<std::uint32_t>(n);
        bytes += n;
        length -= n;
    }
}

void write_end(HexOutput& out) { append_line(out, kHexEndRecord); }

std::size_t read_range(const std::vector<std::string>& lines, std::uint32_t& segment, std::uint32_t start,
                       std::uint32_t end, std::span<std::uint8_t> out) {
    std::size_t stored = 0;
    for (const std::string& text : lines) {
        std::string_view line = text;
        if (line == kHexEndRecord) break;
        // Here segment holds the upper half already shifted, so 0002 becomes 0x20000; an extended
        // record with bad digits leaves it unchanged.
        if (line.starts_with(":02000004")) {
            long upper = hex_word_at(line, 9);
            if (upper >= 0) segment = static_cast<std::uint32_t>(upper) << 16;
            continue;
        }
        int count = hex_byte_at(line, 1);
        long low = hex_word_at(line, 3);
        if (line.empty() || line[0] != ':' || count < 0 || low < 0) continue;
        std::uint32_t address = segment + static_cast<std::uint32_t>(low);
        if (address >= end) break;
        // A record that starts before start is skipped whole, even when its later bytes reach into
        // the range.
        if (address < start) continue;
        for (int i = 0; i < count; ++i) {
            int b = hex_byte_at(line, 9 + 2 * static_cast<std::size_t>(i));
            if (b < 0) break; // short line: only the whole bytes it holds
            if (stored == out.size()) return stored;
            out[stored++] = static_cast<std::uint8_t>(b);
        }
    }
    return stored;
}

} // namespace formwick
