// SHA-256 (FIPS 180-4), fed in pieces; the hash of what was fed so far can
// be taken at any point without ending the stream.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace formwick {

class Sha256 {
public:
    Sha256();
    void update(const void* data, std::size_t size);
    void update(std::string_view text) { update(text.data(), text.size()); }
    // The digest of everything fed so far; the stream may go on.
    std::array<std::uint8_t, 32> digest() const;
    // The same as 64 lowercase hex digits.
    std::string hex() const;

private:
    void block(const std::uint8_t* p);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0; // bytes fed
};

} // namespace formwick
