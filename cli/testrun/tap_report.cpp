#include "cli/testrun/tap_report.h"

#include <cstdio>

namespace formwick::testrun {

namespace {

// A YAML double-quoted scalar.
std::string yaml_quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += std::string("\\") + static_cast<char>(c);
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

// A YAML literal block, indented below its key.
std::string yaml_block(const std::string& text, const char* indent) {
    std::string out = "|\n";
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        for (char& c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '?';
        out += indent + line + "\n";
        start = end + 1;
    }
    return out;
}

// A description without the characters TAP gives a meaning: "#" starts a
// directive.
std::string description(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '#' ? '_' : c;
    return out;
}

} // namespace

std::string tap_header(std::size_t count) { return "TAP version 13\n1.." + std::to_string(count) + "\n"; }

std::string tap_comment(const std::string& text) { return "# " + text + "\n"; }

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
