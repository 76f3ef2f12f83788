// The text of a YMODEM file header (the data of block 0):
//
//   NAME NUL SIZE SP MTIME SP MODE SP SERIAL NUL, the rest zero
//
// SIZE in decimal, MTIME (seconds since 1970, UTC) and MODE (the file's
// type and permission bits) in octal, SERIAL 0. Every field after the name
// may be missing, from the last one backwards; receivers use what is there.
// An empty name (a block of zeros) ends the batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace formwick::ymodem {

// The time and permission bits a header carries beside the name and size.
struct FileStamp {
    std::optional<std::int64_t> mtime;
    std::optional<std::uint32_t> mode;

    bool operator==(const FileStamp&) const = default;
};

struct FileHeader {
    std::string name;
    std::optional<std::uint64_t> size;
    FileStamp stamp;

    bool operator==(const FileHeader&) const = default;
};

// The header's text, without the zeros that fill the block. A time without
// a size, or a mode without a time, is left out with what follows it.
std::string header_text(const FileHeader& header);

// Reads a header from the data of block 0. The name runs to the first NUL
// (an empty name: the end of the batch); a field that is missing or does
// not read as a number ends the fields taken.
FileHeader parse_header(const std::uint8_t* data, std::size_t size);

} // namespace formwick::ymodem
