/*
 * Quotes SQL names and literals by doubling the quote character, and turns SQLite result codes
 * into messages a user can act on. SQLite's own message is added only when it says more than the
 * code's generic text.
 */
#include "collect/sqlite_support.h"

namespace formwick::sqlite {

namespace {

// For example, a"b quoted with '"' becomes "a""b".
std::string doubled(const std::string& text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        if (c == quote) out += quote;
        out += c;
    }
    return out + quote;
}

} // namespace

std::string quoted_name(const std::string& name) { return doubled(name, '"'); }
std::string literal(const std::string& text) { return doubled(text, '\''); }

std::string failure_text(sqlite3* db, int code) {
    // SQLite's own words, where they add something to ours.
    std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // sqlite3_errmsg says "not an error" after success, and text equal to the code's generic
    // string adds nothing either.
    if (detail == "not an error" || detail == sqlite3_errstr(code)) detail.clear();
    const std::string more = detail.empty() ? "" : " (" + detail + ")";
    // Masking with 0xFF reduces an extended code, such as an I/O write error, to its primary code.
    switch (code & 0xFF) {
    case SQLITE_READONLY: return "the store is read-only" + more;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the store is locked by another program; try again when it is done" + more;
    case SQLITE_CORRUPT: return "the store is damaged" + more;
    case SQLITE_NOTADB: return "the store is damaged or is no collection store" + more;
    case SQLITE_FULL: return "the disk is full" + more;
    case SQLITE_IOERR: return "the store cannot be read or written" + more;
    case SQLITE_CANTOPEN: return "the store cannot be opened" + more;
    default: return detail.empty() ? sqlite3_errstr(code) : detail;
    }
}

} // namespace formwick::sqlite
