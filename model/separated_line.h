// Piece n of a separated line as the terminal cuts it, the one rule for
// every reader of a separated file (the runtime's database, the collected
// lookup files): a piece may be quoted, and its separators then belong to
// it; quotes themselves are dropped.
#pragma once

#include <cstddef>
#include <string_view>

namespace formwick {

struct SeparatedPiece {
    bool found = false;      // false: the line has fewer pieces
    bool cut = false;        // the piece is longer than `limit`
    std::size_t length = 0;  // bytes written to the buffer
};

// Writes at most `limit` bytes of piece `n` (from 0) of `line` to `buffer`
// and a NUL after them (`buffer` holds limit + 1 bytes).
SeparatedPiece separated_piece(std::string_view line, char separator, int n, char* buffer, std::size_t limit);

} // namespace formwick
