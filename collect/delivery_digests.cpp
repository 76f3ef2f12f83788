/*
 * Reads a delivered file once in 1 MiB chunks, feeding every byte to a running SHA-256 and a
 * running FNV-1a hash. The SHA-256 is read out at each requested prefix size as the read passes
 * it. The FNV value is recorded after each LF, so chain[k-1] is one value for all of the first k
 * lines.
 */
#include "collect/delivery_digests.h"

#include "collect/sha256.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace formwick {

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

} // namespace

bool digest_delivery(const std::filesystem::path& file, const std::vector<long long>& prefixSizes, DeliveryFacts& facts,
                     std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<long long> sizes;
    // Sizes are reduced to positive, sorted, unique values so a single forward pass meets them in
    // order; a size beyond the file's end never gets an entry.
    for (long long s : prefixSizes)
        if (s > 0) sizes.push_back(s);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    facts.prefixes.clear();
    facts.chain.clear();

    std::vector<char> buffer(1 << 20);
    Sha256 hash;
    std::uint64_t chain = kFnvOffset;
    long long done = 0;
    char last = '\n';
    std::size_t next = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f.get());
        // The SHA-256 at each size asked for that ends at a line end.
        std::size_t hashed = 0;
        while (next < sizes.size() && sizes[next] <= done + static_cast<long long>(got)) {
            const auto upto = static_cast<std::size_t>(sizes[next] - done);
            hash.update(buffer.data() + hashed, upto - hashed);
            hashed = upto;
            // Only sizes that end right after an LF are recorded, so a prefix ending mid-line gets
            // no entry; last stands for the byte before the current chunk.
            const char before = upto > 0 ? buffer[upto - 1] : last;
            if (before == '\n') facts.prefixes[sizes[next]] = hash.hex();
            ++next;
        }
        hash.update(buffer.data() + hashed, got - hashed);
        for (std::size_t i = 0; i < got; ++i) {
            chain = (chain ^ static_cast<unsigned char>(buffer[i])) * kFnvPrime;
            if (buffer[i] == '\n') facts.chain.push_back(chain);
        }
        done += static_cast<long long>(got);
        if (got > 0) last = buffer[got - 1];
        // A short read means the end of the file or an error, and ferror tells them apart after
        // the loop.
        if (got < buffer.size()) break;
    }
    if (std::ferror(f.get())) {
        error = "read failed";
        return false;
    }
    // An empty file keeps last as LF, so it counts as ending with a line end and its chain is
    // empty.
    facts.endsWithLineEnd = last == '\n';
    if (!facts.endsWithLineEnd) facts.chain.push_back(chain); // the last line, without its line end
    facts.sha256 = hash.hex();
    facts.size = done;
    return true;
}

} // namespace formwick
