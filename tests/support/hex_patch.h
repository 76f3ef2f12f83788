// Application files that are well formed but carry other values: image
// bytes replaced in the Intel HEX data records, each touched record written
// again by appfile/hex_records with its byte count and checksum right.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>
#include <string>

namespace formwick::testing {

// `lines` (records without line ends) with the image bytes at
// [address, address + bytes.size()) replaced; other records unchanged.
std::vector<std::string> patch_hex_records(const std::vector<std::string>& lines, std::uint32_t address,
                                           const std::vector<std::uint8_t>& bytes);

// The same on a file, written back with CR LF line ends.
void patch_hex_file(const std::filesystem::path& path, std::uint32_t address, const std::vector<std::uint8_t>& bytes);

} // namespace formwick::testing
