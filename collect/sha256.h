// SHA-256 of a stream fed in pieces, by libcrypto; the digest of what was
// fed so far can be taken at any point without ending the stream (a copy
// of the running state is finished, the state itself goes on).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace formwick {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const void* data, std::size_t size);
    void update(std::string_view text) { update(text.data(), text.size()); }
    // The digest of everything fed so far; the stream may go on.
    std::array<std::uint8_t, 32> digest() const;
    // The same as 64 lowercase hex digits.
    std::string hex() const;

private:
    EVP_MD_CTX* ctx_;
};

} // namespace formwick
