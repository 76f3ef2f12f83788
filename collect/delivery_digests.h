// One pass over a delivered file for what the delivery rules compare: its
// size, its SHA-256, the SHA-256 of its first N bytes for given sizes N
// that end at a line end, and its line chain (see NewBatch::chain).
#pragma once

#include "collect/delivery_rules.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formwick {

// Fills size, sha256, endsWithLineEnd, prefixes and chain of `facts`.
// False with the reason in `error` when the file cannot be read.
bool digest_delivery(const std::filesystem::path& file, const std::vector<long long>& prefixSizes, DeliveryFacts& facts,
                     std::string& error);

} // namespace formwick
