#include "simulator/core/runner/script_rewrite.h"

#include <algorithm>
#include <map>

namespace formwick {

namespace {

// The lines of a text, each with its line end; a last line without one too.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Where the comment of a script line starts ("#" outside quotes, with the
// blanks before it), or npos.
std::size_t comment_start(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (quoted && line[i] == '\\') ++i;
        else if (line[i] == '"') quoted = !quoted;
        else if (!quoted && line[i] == '#') {
            while (i > 0 && (line[i - 1] == ' ' || line[i - 1] == '\t')) --i;
            return i;
        }
    }
    return std::string::npos;
}

std::string line_end(const std::string& line) {
    if (line.ends_with("\r\n")) return "\r\n";
    return line.ends_with("\n") ? "\n" : "";
}

} // namespace

std::string apply_rewrites(const std::string& text, const std::vector<ExpectationRewrite>& rewrites) {
    std::map<int, const ExpectationRewrite*> byLine;
    for (const ExpectationRewrite& r : rewrites) byLine[r.line] = &r;
    const std::vector<std::string> lines = lines_of(text);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto it = byLine.find(static_cast<int>(i) + 1);
        if (it == byLine.end()) {
            out += lines[i];
            continue;
        }
        const std::string& old = lines[i];
        const std::string end = line_end(old);
        const std::string body = old.substr(0, old.size() - end.size());
        const std::string indent = body.substr(0, body.find_first_not_of(" \t"));
        const std::size_t comment = comment_start(body);
        bool first = true;
        for (const std::string& line : it->second->lines) {
            out += indent + line;
            if (first && comment != std::string::npos) out += body.substr(comment);
            out += end.empty() ? "\n" : end;
            first = false;
        }
        if (end.empty() && !it->second->lines.empty()) out.pop_back(); // the file ended without a line end
    }
    return out;
}

std::string unified_diff(const std::string& before, const std::string& after, const std::string& name) {
    const std::vector<std::string> a = lines_of(before), b = lines_of(after);
    // The changes are in-place replacements: strip the common head and tail
    // of each changed run by walking both texts with a longest-common-
    // subsequence table, small as scripts are.
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    struct Op {
        char kind; // ' ', '-', '+'
        std::size_t i, j; // the line in `a` and `b` (the one it is, or would be, at)
    };
    std::vector<Op> ops;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) ops.push_back({' ', i++, j++});
        else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) ops.push_back({'-', i++, j});
        else ops.push_back({'+', i, j++});
    }
    constexpr std::size_t kContext = 3;
    std::string out;
    for (std::size_t k = 0; k < ops.size();) {
        if (ops[k].kind == ' ') {
            ++k;
            continue;
        }
        // A hunk: from kContext lines before this change to kContext after
        // the last change closer than twice that to the one before.
        const std::size_t from = k >= kContext ? k - kContext : 0;
        std::size_t to = k;
        for (std::size_t last = k; to < ops.size(); ++to) {
            if (ops[to].kind != ' ') last = to;
            else if (to - last > 2 * kContext) break;
        }
        std::size_t lastChange = k;
        for (std::size_t x = k; x < to; ++x)
            if (ops[x].kind != ' ') lastChange = x;
        to = std::min(ops.size(), lastChange + 1 + kContext);
        std::size_t aCount = 0, bCount = 0;
        std::string body;
        for (std::size_t x = from; x < to; ++x) {
            const Op& op = ops[x];
            const std::string& text = op.kind == '+' ? b[op.j] : a[op.i];
            aCount += op.kind != '+';
            bCount += op.kind != '-';
            body += op.kind + text;
            if (!text.ends_with("\n")) body += "\n\\ No newline at end of file\n";
        }
        const std::size_t aStart = aCount ? ops[from].i + 1 : ops[from].i;
        const std::size_t bStart = bCount ? ops[from].j + 1 : ops[from].j;
        if (out.empty()) out = "--- " + name + "\n+++ " + name + "\n";
        out += "@@ -" + std::to_string(aStart) + "," + std::to_string(aCount) + " +" + std::to_string(bStart) + "," +
               std::to_string(bCount) + " @@\n" + body;
        k = to;
    }
    return out;
}

} // namespace formwick
