/*
 * Scans the line once from its start, passing over the pieces before n and copying the bytes of
 * piece n into the buffer. A piece counts as quoted only when its first byte is a quote. Every
 * quote byte is skipped and ends quoting. Example: `a,"b,c",d` with ',' and n 1 gives "b,c".
 */
#include "model/separated_line.h"

namespace formwick {

SeparatedPiece separated_piece(std::string_view line, char separator, int n, char* buffer, std::size_t limit) {
    SeparatedPiece result;
    std::size_t p = 0;
    for (int piece = 0;; ++piece) {
        bool quoted = p < line.size() && line[p] == '"';
        if (quoted) ++p;
        for (; p < line.size(); ++p) {
            if (line[p] == '"') {
                quoted = false; // a closing quote; any other quote is dropped too
                continue;
            }
            if (!quoted && line[p] == separator) break;
            if (piece != n) continue;
            // cut is set only when another byte of the piece follows the first limit bytes,
            // because a separator or the line's end stops the loop first.
            if (result.length == limit) {
                result.cut = true;
                break;
            }
            buffer[result.length++] = line[p];
        }
        if (piece == n) {
            buffer[result.length] = '\0';
            result.found = true;
            return result;
        }
        // Leaves an empty string and found false.
        if (p >= line.size()) { // the line has fewer pieces
            buffer[0] = '\0';
            return result;
        }
        ++p;
    }
}

} // namespace formwick
