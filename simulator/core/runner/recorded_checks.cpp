/*
 * Builds the EXPECT lines a recording adds. Screen rows have their dates and times replaced by '?'
 * through one shared regex. They are then cut at every '?', and each trimmed part of two
 * characters or more becomes an EXPECT SCREEN line, each text once. RAM disk folders are read into
 * name-to-bytes maps without index and screen-save files, and two such maps are compared into
 * EXPECT NO FILE and EXPECT FILE lines.
 */
#include "simulator/core/runner/recorded_checks.h"

#include "simulator/core/runner/script_quote.h"

#include "base/whole_file.h"

#include <algorithm>
#include <cctype>
// GCC 12 warns, at -O1, of a std::function member inside <regex> that it
// takes for uninitialized; it is not (a known false alarm of that version).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <system_error>

namespace formwick {

namespace {

// Built once on first use and shared; the first alternative takes times such as 9:05 or 09:05:30,
// the second dates of three numbers joined by '/', '.' or '-'.
const std::regex& date_or_time() {
    static const std::regex pattern(R"(\d{1,2}:\d{2}(:\d{2})?|\d{1,4}[/.\-]\d{1,2}[/.\-]\d{1,4})");
    return pattern;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    // A row of blanks only yields the empty string, which the length check in stable_parts then
    // drops.
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Index files and the screen-save files come and go with the runtime.
bool is_data_file(const std::string& name) {
    const std::string u = upper(name);
    // The comparison is on the upper-cased name, so "a.idx" is left out like "A.IDX".
    return !(u.size() >= 4 && u.compare(u.size() - 4, 4, ".IDX") == 0) && u != "~~DISP~.TMP" && u != "WCURS.TMP";
}

std::vector<std::string> split_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        // Unlike split_file_lines, a CR is stripped from the last, unterminated line too.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

} // namespace

bool shows_date_or_time(std::string_view text) {
    return std::regex_search(text.begin(), text.end(), date_or_time());
}

std::vector<std::string> stable_parts(std::string_view row) {
    // Cells already shown as '?' and each date or time become cut points alike; for "Total 12:30
    // ok" the cut text is "Total ? ok", giving "Total" and "ok".
    const std::string cut = std::regex_replace(std::string(row), date_or_time(), "?");
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The <= takes the text after the last '?' too, even when it is empty.
    while (at <= cut.size()) {
        std::size_t end = cut.find('?', at);
        if (end == std::string::npos) end = cut.size();
        std::string part = trimmed(std::string_view(cut).substr(at, end - at));
        if (part.size() >= 2) parts.push_back(std::move(part));
        at = end + 1;
    }
    return parts;
}

std::vector<std::string> screen_check_lines(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    std::set<std::string> seen;
    for (const std::string& row : rows)
        for (const std::string& part : stable_parts(row))
            if (seen.insert(part).second) lines.push_back("EXPECT SCREEN " + quote_script_text(part));
    return lines;
}

RamDiskFiles read_ramdisk_files(const std::filesystem::path& folder) {
    RamDiskFiles files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !is_data_file(name)) continue;
        std::string why;
        read_whole_file(entry.path(), files[name], why); // a file that cannot be read counts as empty
    }
    return files;
}

std::vector<std::string> file_check_lines(const RamDiskFiles& before, const RamDiskFiles& now) {
    std::vector<std::string> lines;
    for (const auto& [name, bytes] : before)
        if (!now.count(name)) lines.push_back("EXPECT NO FILE " + quote_script_text(name));
    for (const auto& [name, bytes] : now) {
        const auto old = before.find(name);
        // Files with identical bytes produce nothing; a file new in now is treated like a changed
        // one.
        if (old != before.end() && old->second == bytes) continue;
        const std::vector<std::string> fileLines = split_lines(bytes);
        const std::string file = "EXPECT FILE " + quote_script_text(name);
        lines.push_back(file + " LINES " + std::to_string(fileLines.size()));
        const bool dated = std::any_of(fileLines.begin(), fileLines.end(),
                                       [](const std::string& l) { return shows_date_or_time(l); });
        // The line count is always added; single lines only follow when the file has at most
        // kMostCheckedLines lines and none holds a date or time.
        if (dated || fileLines.size() > kMostCheckedLines) continue;
        for (const std::string& line : fileLines) lines.push_back(file + " LINE " + quote_script_text(line));
    }
    return lines;
}

} // namespace formwick
