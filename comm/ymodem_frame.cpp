/*
 * Builds and checks YMODEM frames. Each block carries its number's complement and a CRC-16 of the
 * data, sent high byte first. A file's data is cut into 1024-byte pieces, with a short last block
 * when 128 bytes or fewer remain.
 */
#include "comm/ymodem_frame.h"

#include "comm/crc16.h"

#include <string>

namespace formwick::ymodem {

std::string timeout_text(std::chrono::milliseconds t) {
    const auto ms = t.count();
    // 5000 ms gives "5 s"; 1500 ms gives "1500 ms".
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

Bytes frame_block(std::uint8_t number, const std::uint8_t* data, std::size_t size, std::size_t block_size,
                  std::uint8_t pad) {
    Bytes block;
    block.reserve(block_size + kFrameOverhead);
    block.push_back(block_size == kLongBlock ? kStx : kSoh);
    block.push_back(number);
    block.push_back(static_cast<std::uint8_t>(~number));
    if (size > 0) block.insert(block.end(), data, data + size);
    // Fills the rest of the block with pad; with size 0 the block is all pad, as
    // end_of_batch_block() uses.
    block.resize(3 + block_size, pad);
    const std::uint16_t crc = crc16(block.data() + 3, block_size);
    block.push_back(static_cast<std::uint8_t>(crc >> 8));
    block.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return block;
}

std::size_t frame_size(std::uint8_t start) {
    if (start == kSoh) return kShortBlock + kFrameOverhead;
    if (start == kStx) return kLongBlock + kFrameOverhead;
    return 0;
}

std::optional<ReadBlock> read_block(std::span<const std::uint8_t> frame) {
    // frame_size() is 0 for any other start byte, so only a complete short or long frame passes.
    if (frame.empty() || frame_size(frame[0]) != frame.size()) return std::nullopt;
    const std::size_t size = frame.size() - kFrameOverhead;
    const std::uint8_t number = frame[1];
    const std::span<const std::uint8_t> data = frame.subspan(3, size);
    const auto crc = static_cast<std::uint16_t>(frame[3 + size] << 8 | frame[4 + size]);
    if (frame[2] != static_cast<std::uint8_t>(~number) || crc16(data.data(), size) != crc) return std::nullopt;
    return ReadBlock{number, data};
}

Bytes header_block(const FileHeader& header) {
    const std::string& name = header.name;
    if (name.empty() || name.find('\0') != std::string::npos || name.find('/') != std::string::npos) return {};
    const std::string text = header_text(header);
    // Room for at least one trailing zero, so a receiver reading the size
    // as a string always finds its end.
    if (text.size() >= kLongBlock) return {};
    // Short only while the text is under 128 bytes, which leaves a zero after it; 128 to 1023
    // bytes take the long block.
    const std::size_t block_size = text.size() < kShortBlock ? kShortBlock : kLongBlock;
    return frame_block(0, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), block_size, 0);
}

Bytes end_of_batch_block() { return frame_block(0, nullptr, 0, kShortBlock, 0); }

std::size_t data_block_count(std::size_t file_size) {
    const std::size_t whole = file_size / kLongBlock;
    return whole + (file_size % kLongBlock != 0 ? 1 : 0);
}

DataBlock data_block(std::size_t number, std::size_t file_size) {
    // For 1100 bytes, block 1 is offset 0 with 1024 bytes in a long block, and block 2 is offset
    // 1024 with 76 bytes in a short one; a number past the end gives size 0.
    const std::size_t offset = (number - 1) * kLongBlock;
    const std::size_t left = file_size > offset ? file_size - offset : 0;
    const std::size_t size = left < kLongBlock ? left : kLongBlock;
    return {offset, size, size <= kShortBlock ? kShortBlock : kLongBlock};
}

} // namespace formwick::ymodem
