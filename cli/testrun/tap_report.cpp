#include "cli/testrun/tap_report.h"

#include "cli/testrun/shown_text.h"

#include <algorithm>
#include <cstdio>

namespace formwick::testrun {

namespace {

// A YAML double-quoted scalar: quotes and backslashes escaped, then what
// one_line escapes, in the escapes YAML reads back.
std::string yaml_quoted(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "\"" + one_line(quoted) + "\"";
}

// A YAML literal block, indented below its key; each line as one_line
// shows it, so none can end the block or the TAP stream.
std::string yaml_block(const std::string& text, const char* indent) {
    std::string out = "|\n";
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out += indent + one_line(std::string_view(text).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    return out;
}

// A description on one line, without the character TAP gives a meaning:
// "#" starts a directive.
std::string description(const std::string& name) {
    std::string out = one_line(name);
    for (char& c : out)
        if (c == '#') c = '_';
    return out;
}

} // namespace

std::string tap_header(std::size_t count) { return "TAP version 13\n1.." + std::to_string(count) + "\n"; }

std::string tap_comment(const std::string& text) { return "# " + one_line(text) + "\n"; }

std::string tap_comments(std::string_view text) {
    std::string out;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += tap_comment(std::string(text.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

std::string tap_result(std::size_t number, const TestResult& r) {
    const std::string n = std::to_string(number);
    switch (r.outcome) {
    case TestOutcome::passed: return "ok " + n + " - " + description(r.name) + "\n";
    case TestOutcome::skipped: return "ok " + n + " - " + description(r.name) + " # SKIP " + description(r.message) + "\n";
    default: break;
    }
    std::string out = "not ok " + n + " - " + description(r.name) + "\n  ---\n";
    out += "  message: " + yaml_quoted(r.message) + "\n";
    out += std::string("  severity: ") + (r.outcome == TestOutcome::failed ? "fail" : "error") + "\n";
    out += "  file: " + yaml_quoted(r.name) + "\n";
    if (r.line > 0) out += "  line: " + std::to_string(r.line) + "\n";
    out += "  definition: " + yaml_quoted(r.suite) + "\n";
    if (!r.details.empty()) out += "  details: " + yaml_block(r.details, "    ");
    out += "  ...\n";
    return out;
}

} // namespace formwick::testrun
