/*
 * Writes and reads gettext PO text made only of single-form entries. `write_po` emits a UTF-8
 * header entry, then each entry with strings escaped by `po_string`. `parse_po` reads line by
 * line, keeping the field last opened and whether msgid, msgstr and a fuzzy mark were seen; quoted
 * lines are appended to the open field, and `close` ends an entry through `finish` when the next
 * one starts. Duplicates are found by context plus id, and the header's charset must be a UTF-8
 * one.
 */
#include "appfile/po_file.h"

#include "appfile/hex_digits.h"
#include "base/utf8_check.h"
#include "base/whole_file.h"

#include <cstring>
#include <map>

namespace formwick {

namespace {

std::string po_string(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\v': out += "\\v"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                const auto byte = static_cast<unsigned char>(c);
                // Other control bytes and DEL are written as three octal digits, e.g. byte 0x1B
                // becomes \033.
                out += {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7))};
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Decodes the escape after the backslash at line[i]; `i` ends on its last
// character. False for an escape gettext does not know.
bool unescape(std::string_view line, std::size_t& i, char& c) {
    switch (line[i]) {
    case 'n': c = '\n'; return true;
    case 't': c = '\t'; return true;
    case 'r': c = '\r'; return true;
    case 'a': c = '\a'; return true;
    case 'b': c = '\b'; return true;
    case 'f': c = '\f'; return true;
    case 'v': c = '\v'; return true;
    case '\\': c = '\\'; return true;
    case '"': c = '"'; return true;
    case 'x': {
        int value = 0, digits = 0;
        // At most two hex digits are taken; "\x" followed by none is an unknown escape.
        for (; digits < 2 && i + 1 < line.size() && hex_digit_any_case(line[i + 1]) >= 0; ++digits) value = value * 16 + hex_digit_any_case(line[++i]);
        c = static_cast<char>(value);
        return digits > 0;
    }
    default:
        // Any other non-octal character is an escape gettext does not know.
        if (line[i] < '0' || line[i] > '7') return false;
        int value = line[i] - '0';
        // At most three octal digits, masked to a byte, e.g. \777 gives 0xFF.
        for (int digits = 1; digits < 3 && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '7'; ++digits)
            value = value * 8 + (line[++i] - '0');
        c = static_cast<char>(value & 0xFF);
        return true;
    }
}

// Reads one quoted string starting at `line[0]`; false on a malformed one.
bool unquote(std::string_view line, std::string& out, std::string& what) {
    if (line.size() < 2 || line.front() != '"') {
        what = "a quoted text was expected";
        return false;
    }
    std::size_t i = 1;
    // An escaped quote is consumed by the escape, so it does not end the text.
    for (; i < line.size() && line[i] != '"'; ++i) {
        char c = line[i];
        if (c == '\\') {
            // A backslash as the last character leaves the loop and is reported as a text that
            // does not end.
            if (++i == line.size()) break;
            if (!unescape(line, i, c)) {
                what = "unknown escape \\" + std::string(1, line[i]);
                return false;
            }
        }
        out += c;
    }
    if (i >= line.size()) {
        what = "the quoted text does not end";
        return false;
    }
    // Only blanks may follow the closing quote.
    for (++i; i < line.size(); ++i) {
        if (line[i] != ' ' && line[i] != '\t') {
            what = "text after the closing quote";
            return false;
        }
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string lowercase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
}

// The charset the header names, "" when it names none.
std::string header_charset(std::string_view header) {
    const std::string lower = lowercase(header);
    // The lowercase copy has the header's length, so its positions index the header too.
    const std::size_t at = lower.find("charset=");
    if (at == std::string::npos) return {};
    const std::size_t start = at + 8;
    // The name ends at a blank, semicolon or line break, or at the end of the header.
    const std::size_t end = header.find_first_of(" ;\n\r\t", start);
    return std::string(header.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

bool utf8_charset(const std::string& charset) {
    const std::string c = lowercase(charset);
    // "CHARSET" is the placeholder of a template nobody filled in yet.
    return c.empty() || c == "utf-8" || c == "utf8" || c == "charset" || c == "ascii" || c == "us-ascii";
}

std::string revision_date(std::time_t when) {
    std::tm utc{};
    // gmtime_r is the POSIX thread-safe form of gmtime.
    gmtime_r(&when, &utc);
    char text[32];
    // The time is written in UTC with a fixed +0000 offset.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

} // namespace

std::string write_po(const std::vector<PoEntry>& entries, std::time_t revised) {
    std::string out = "msgid \"\"\nmsgstr \"\"\n"
                      "\"Project-Id-Version: Formwick application texts\\n\"\n"
                      "\"PO-Revision-Date: " +
                      revision_date(revised) +
                      "\\n\"\n"
                      "\"Last-Translator: \\n\"\n"
                      "\"Language-Team: \\n\"\n"
                      "\"Language: \\n\"\n"
                      "\"MIME-Version: 1.0\\n\"\n"
                      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    // A blank line separates entries; an empty context writes no msgctxt.
    for (const PoEntry& e : entries) {
        out += "\n";
        if (e.fuzzy) out += "#, fuzzy\n";
        if (!e.context.empty()) out += "msgctxt " + po_string(e.context) + "\n";
        out += "msgid " + po_string(e.id) + "\n";
        out += "msgstr " + po_string(e.str) + "\n";
    }
    return out;
}

bool parse_po(std::string_view text, std::vector<PoEntry>& entries, std::string& error) {
    entries.clear();
    // A UTF-8 byte order mark at the start is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a byte order mark
    enum Field { kNone, kContext, kId, kStr };
    PoEntry entry;
    Field field = kNone;
    bool hasId = false, hasStr = false, fuzzy = false;
    int lineNumber = 0;
    // The \4 byte keeps context and id apart, so ("a", "bc") and ("ab", "c") do not clash.
    std::map<std::string, int> seen; // msgctxt \4 msgid -> line of its msgid
    auto fail = [&](int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        entries.clear();
        return false;
    };
    // Closes the entry being read; "" when it is sound, else what is wrong
    // (at the line of its msgid).
    auto finish = [&]() -> std::string {
        // Nothing has been started, so there is nothing to close.
        if (!hasId && field == kNone) return {};
        if (!hasId || !hasStr) return "an entry without msgid or msgstr";
        if (!is_valid_utf8(entry.context) || !is_valid_utf8(entry.id) || !is_valid_utf8(entry.str)) return "the text is not UTF-8";
        // An entry with an empty msgid and no context is the header: its charset is checked and it
        // is not returned.
        if (entry.id.empty() && entry.context.empty()) {
            const std::string charset = header_charset(entry.str);
            if (!utf8_charset(charset)) return "the file is in " + charset + "; only UTF-8 files are read";
        } else {
            // `entry.line` is its msgid's line, so a duplicate message can point to the first one.
            const auto [at, added] = seen.emplace(entry.context + '\4' + entry.id, entry.line);
            if (!added) return "\"" + entry.id.substr(0, 60) + "\" appears twice (first at line " + std::to_string(at->second) + ")";
            entry.fuzzy = fuzzy;
            entries.push_back(entry);
        }
        entry = PoEntry{};
        field = kNone;
        hasId = hasStr = fuzzy = false;
        return {};
    };
    // Closes the entry being read before a new one starts.
    auto close = [&]() -> bool {
        const int line = entry.line;
        const std::string what = finish();
        if (what.empty()) return true;
        // Errors point at the entry's msgid line, or at the current line when it has none.
        return fail(line ? line : lineNumber, what);
    };

    std::size_t pos = 0;
    // `<=` lets a last line without a newline be read; a missing newline gives npos, which min
    // turns into the text size.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        std::string what;
        if (line.front() == '#') {
            // A comment starts the next entry.
            if (hasStr && !close()) return false;
            if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) fuzzy = true;
            continue;
        }
        // Each line that is not a comment must be valid UTF-8.
        if (!is_valid_utf8(line)) return fail(lineNumber, "the text is not UTF-8");
        if (line.front() == '"') {
            // A quoted line continues the field last opened by a keyword.
            std::string* to = field == kContext ? &entry.context : field == kId ? &entry.id : field == kStr ? &entry.str : nullptr;
            if (!to) return fail(lineNumber, "a text line without a keyword before it");
            if (!unquote(line, *to, what)) return fail(lineNumber, what);
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
        if (keyword == "msgctxt") {
            // A msgctxt after a complete entry closes it; after a msgid without msgstr it is an
            // error.
            if (hasStr && !close()) return false;
            if (hasId) return fail(lineNumber, "an entry without msgstr");
            if (field == kContext) return fail(lineNumber, "msgctxt twice");
            field = kContext;
            if (!unquote(rest, entry.context, what)) return fail(lineNumber, what);
        } else if (keyword == "msgid") {
            // A msgid after a complete entry closes it, so msgid twice here means one entry has
            // two.
            if (hasStr && !close()) return false;
            if (hasId) return fail(lineNumber, "msgid twice");
            field = kId;
            hasId = true;
            entry.line = lineNumber;
            if (!unquote(rest, entry.id, what)) return fail(lineNumber, what);
        } else if (keyword == "msgstr") {
            // A msgstr does not close anything; it must follow this entry's msgid.
            if (!hasId) return fail(lineNumber, "msgstr without msgid");
            if (hasStr) return fail(lineNumber, "msgstr twice");
            field = kStr;
            hasStr = true;
            if (!unquote(rest, entry.str, what)) return fail(lineNumber, what);
        } else if (keyword == "msgid_plural" || keyword.substr(0, 7) == "msgstr[") {
            return fail(lineNumber, "plural forms are not used here");
        } else {
            return fail(lineNumber, "unknown keyword " + std::string(keyword.substr(0, 40)));
        }
    }
    // The last entry is checked here, as no following keyword closes it.
    if (hasId && !hasStr) return fail(lineNumber, "the last entry has no msgstr");
    // True when the last entry is sound or nothing was open.
    return close();
}

bool read_po_file(const std::filesystem::path& path, std::string& text, std::string& error) {
    // Files over kMaxPoFileSize are refused by the whole-file read.
    return read_whole_file(path, text, error, kMaxPoFileSize);
}

} // namespace formwick
