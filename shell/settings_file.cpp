/*
 * Reads and writes integer values in section GLOBAL of an INI file, and the file is read again in
 * full on every call. find_key scans the lines for the section and the key. get_int parses the
 * leading digits of the value it finds. put_int replaces the key's line, inserts a new one or
 * appends a new section, then writes the whole file back. CFormwickConfig holds the port and
 * terminal values in members: load fills them from the file, and each setter writes its value
 * through.
 */
#include "shell/settings_file.h"

#include "appfile/text_file.h"
#include "base/atomic_file.h"
#include "base/whole_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <vector>

namespace formwick {

namespace {

std::string trimmed(const std::string& s) {
    // Only spaces, tabs and CR count as blank, so a CR left at the end of a line is dropped along
    // with the padding.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool same_name(const std::string& a, const std::string& b) {
    // Lengths are compared first. Each char goes to tolower through unsigned char, so bytes above
    // 127 are never passed as negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The lines of the file; none when it is missing or cannot be read.
std::vector<std::string> read_lines(const std::filesystem::path& path) {
    std::string bytes, why;
    if (!read_whole_file(path, bytes, why)) return {};
    return text_lines(bytes);
}

// "[NAME]" gives NAME; any other line gives nothing.
bool section_name(const std::string& line, std::string& name) {
    const std::string t = trimmed(line);
    // A lone "[" is rejected. "[ GLOBAL ]" gives "GLOBAL" because the name is trimmed again inside
    // the brackets.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = trimmed(t.substr(1, t.size() - 2));
    return true;
}

// "KEY=VALUE" gives KEY and VALUE; comments and other lines give nothing.
bool key_value(const std::string& line, std::string& key, std::string& value) {
    const std::string t = trimmed(line);
    // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c".
    if (t.empty() || t[0] == ';' || t[0] == '#') return false;
    const auto eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = trimmed(t.substr(0, eq));
    value = trimmed(t.substr(eq + 1));
    return true;
}

struct Found {
    std::ptrdiff_t section = -1; // line of "[GLOBAL]"
    std::ptrdiff_t end = -1;     // one past the section's last line
    std::ptrdiff_t key = -1;     // line of the key
    std::string value;
};

// Scanning stops at the next section header after GLOBAL, so only the first GLOBAL section is
// searched. If a key appears twice there, the first one wins.
Found find_key(const std::vector<std::string>& lines, const std::string& key) {
    Found f;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name, k, v;
        if (section_name(lines[i], name)) {
            if (inside) break;
            inside = same_name(name, kSettingsSection);
            if (inside) f.section = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        if (!inside) continue;
        // Blank and comment lines inside the section move end too, so end always lies one past the
        // section's last line of any kind.
        f.end = static_cast<std::ptrdiff_t>(i) + 1;
        if (f.key < 0 && key_value(lines[i], k, v) && same_name(k, key)) {
            f.key = static_cast<std::ptrdiff_t>(i);
            f.value = v;
        }
    }
    // For an empty section, such as ["[GLOBAL]", "[X]"], end stays -1 from the scan and is set to
    // 1, just after the header.
    if (f.section >= 0 && f.end < 0) f.end = f.section + 1;
    return f;
}

} // namespace

int CIniFile::get_int(const std::string& key, int fallback) const {
    if (path_.empty()) return fallback;
    const Found f = find_key(read_lines(path_), key);
    // A missing key and "KEY=" both give the fallback.
    if (f.key < 0 || f.value.empty()) return fallback;
    long long n = 0;
    for (char c : f.value) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // The clamp keeps n at or below INT_MAX, so n*10 never overflows. "99999999999" reads as
        // INT_MAX, and "-5" reads as 0 because '-' stops the loop.
        n = std::min<long long>(n * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(n);
}

bool CIniFile::put_int(const std::string& key, int value) {
    // With no path set there is nothing to write, and that counts as success.
    if (path_.empty()) return true;
    // 16 bytes hold "%d" of any int up to 32 bits, for example "-2147483648" plus its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    std::vector<std::string> lines = read_lines(path_);
    const Found f = find_key(lines, key);
    // The key is written as the caller spells it, so an existing "com=3" becomes "COM=5".
    const std::string line = key + "=" + text;
    if (f.key >= 0) {
        lines[static_cast<std::size_t>(f.key)] = line;
    } else if (f.section >= 0) {
        // After the section's last value, before the blank lines that end it.
        std::ptrdiff_t at = f.end;
        while (at > f.section + 1 && trimmed(lines[static_cast<std::size_t>(at - 1)]).empty()) --at;
        // Example: ["[GLOBAL]", "COM=1", "", "[X]"] gives end 3. The loop backs over the blank
        // line to 2, so TERMINAL=1 lands after COM=1.
        lines.insert(lines.begin() + at, line);
    } else {
        // A missing file reads as no lines, so it gets just these two lines.
        lines.push_back(std::string("[") + kSettingsSection + "]");
        lines.push_back(line);
    }
    std::string content;
    // Every line, the last one included, ends with CRLF.
    for (const std::string& l : lines) content += l + "\r\n";
    return bool(replace_file(path_, content));
}

void CFormwickConfig::load(const std::filesystem::path& path) {
    // The path is set first so both reads use the new file. The current values serve as fallbacks,
    // so a missing key keeps its default.
    ini_.set_path(path);
    port_ = ini_.get_int("COM", port_);
    terminal_ = ini_.get_int("TERMINAL", terminal_);
}

void CFormwickConfig::set_port(int port) {
    // The member changes even when put_int fails, because its result is not checked.
    port_ = port;
    ini_.put_int("COM", port);
}

void CFormwickConfig::set_terminal(int terminal) {
    terminal_ = terminal;
    ini_.put_int("TERMINAL", terminal);
}

} // namespace formwick
