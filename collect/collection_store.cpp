/*
 * Turns the store's enums into the texts kept in the batches table, a stored kind text into words
 * for a person, and line chains into and out of the eight-bytes-a-line little-endian form
 * batch_lines keeps.
 */
#include "collect/collection_store.h"

namespace formwick {

const char* batch_kind_text(BatchKind kind) {
    switch (kind) {
    case BatchKind::tail: return "tail";
    case BatchKind::added: return "new";
    case BatchKind::newSeries: return "new series";
    case BatchKind::snapshot: return "snapshot";
    case BatchKind::asNew: return "added as new when asked";
    }
    // Reached only for a value outside the listed enumerators, which gives an empty text.
    return "";
}

std::string batch_kind_words(const std::string& kind) {
    if (kind == "tail") return "The records after the previous delivery";
    if (kind == "new") return "A new delivery: all its records";
    if (kind == "new series") return "A new series: the terminal started again";
    if (kind == "snapshot") return "The terminal's whole current count";
    if (kind == "added as new when asked") return "Added as new when asked";
    return kind;
}

const char* terminal_known_text(TerminalKnown how) {
    switch (how) {
    case TerminalKnown::none: return "not named";
    case TerminalKnown::named: return "named";
    case TerminalKnown::folder: return "folder";
    case TerminalKnown::chosen: return "chosen";
    }
    return "";
}

std::string chain_bytes(const std::vector<std::uint64_t>& chain) {
    std::string out;
    out.reserve(chain.size() * 8);
    for (std::uint64_t v : chain)
        for (int byte = 0; byte < 8; ++byte) out += static_cast<char>((v >> (8 * byte)) & 0xFF);
    return out;
}

std::uint64_t chain_value(const unsigned char* eight) {
    std::uint64_t v = 0;
    // Bytes are taken from the last down, each shifted in below the earlier ones, so eight[0] ends
    // as the lowest byte; this undoes chain_bytes for one value.
    for (int byte = 7; byte >= 0; --byte) v = v << 8 | eight[byte];
    return v;
}

} // namespace formwick
