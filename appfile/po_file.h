// Gettext PO files, the subset translators' tools write for plain texts:
//
//   # a comment                 (translator and tool comments; "#," flags;
//                                "#~" obsolete entries are comments too)
//   msgctxt "menu"              (optional)
//   msgid "Input"
//   msgstr "Eingabe"
//   "continued"                 (a string line continues the keyword above)
//
// Strings are double-quoted with the C escapes gettext writes (\\ \" \n \t
// \r \a \b \f \v, octal and \x hex); the file is UTF-8. The header entry
// (empty msgid) is written and, on reading, only its charset is looked at.
// Plural forms (msgid_plural, msgstr[n]) are refused: no text here has one.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace formwick {

struct PoEntry {
    std::string context; // msgctxt, "" when absent
    std::string id;      // msgid
    std::string str;     // msgstr; "" = not translated
    bool fuzzy = false;  // "#, fuzzy": a guess the translator has not confirmed
    int line = 0;        // line of its msgid, for messages
};

// Larger files are refused unread: a translation of the terminal's texts is
// a few kilobytes.
inline constexpr std::uintmax_t kMaxPoFileSize = 10 * 1024 * 1024;

// The file text for `entries`, with a UTF-8 header first whose revision
// date is `revised` (UTC). The header carries the fields gettext's
// `msgfmt --check` looks for.
std::string write_po(const std::vector<PoEntry>& entries, std::time_t revised = std::time(nullptr));

// Parses `text`. On damage (a syntax error, a text that is not UTF-8, a
// charset other than UTF-8, the same msgctxt and msgid twice) returns false
// with "line N: what" in `error`; `entries` is then left empty.
bool parse_po(std::string_view text, std::vector<PoEntry>& entries, std::string& error);

// Reads a PO file whole. False with the reason in `error` when it cannot be
// read or is larger than kMaxPoFileSize.
bool read_po_file(const std::filesystem::path& path, std::string& text, std::string& error);

} // namespace formwick
