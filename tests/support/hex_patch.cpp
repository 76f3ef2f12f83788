/*
 * Rewrites Intel HEX text so that chosen image bytes hold new values, copying every record it does
 * not touch as it was. The line form tracks the extended linear address, decodes each data record,
 * overlays the bytes that fall in the range and encodes the record again. The file form splits a
 * file into lines, patches them and writes it back.
 */
#include "tests/support/hex_patch.h"

#include "appfile/hex_digits.h"
#include "appfile/hex_records.h"
#include "tests/support/files.h"

#include <sstream>

namespace formwick::testing {

std::vector<std::string> patch_hex_records(const std::vector<std::string>& lines, std::uint32_t address,
                                           const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> out;
    std::uint32_t segment = 0;
    for (const std::string& line : lines) {
        if (line.starts_with(":02000004")) segment = static_cast<std::uint32_t>(hex_word_at(line, 9)) << 16;
        // A record needs at least 11 characters. Short lines and records of any type but 00 pass
        // through unchanged, after an extended address record has set the upper 16 bits.
        if (line.size() < 11 || line.substr(7, 2) != "00") {
            out.push_back(line);
            continue;
        }
        const std::uint32_t at = segment + static_cast<std::uint32_t>(hex_word_at(line, 3));
        std::vector<std::uint8_t> data(static_cast<std::size_t>(hex_byte_at(line, 1)));
        bool touched = false;
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<std::uint8_t>(hex_byte_at(line, 9 + 2 * i));
            // With segment 0x10000, a 16-byte record at 0x0010 covers 0x10010 to 0x1001F. Patching
            // 4 bytes at 0x10018 replaces its data[8] to data[11].
            if (at + i >= address && at + i < address + bytes.size()) {
                data[i] = bytes[at + i - address];
                touched = true;
            }
        }
        out.push_back(touched ? hex_record(0, static_cast<std::uint16_t>(at), data.data(), data.size()) : line);
    }
    return out;
}

void patch_hex_file(const std::filesystem::path& path, std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    std::istringstream in(read_file(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    write_file(path, crlf_text(patch_hex_records(lines, address, bytes)));
}

} // namespace formwick::testing
