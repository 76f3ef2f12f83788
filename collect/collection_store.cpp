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
    return "";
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

} // namespace formwick
