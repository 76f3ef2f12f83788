#include "cli/testrun/junit_report.h"

#include "model/text_codec.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace formwick::testrun {

namespace {

// The length of the valid UTF-8 sequence at `s[i]`, 0 when there is none.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    const std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (n == 3 && c == 0xE0 && byte(i + 1) < 0xA0) return 0; // overlong
    if (n == 3 && c == 0xED && byte(i + 1) >= 0xA0) return 0; // surrogate
    if (n == 4 && c == 0xF0 && byte(i + 1) < 0x90) return 0;
    if (n == 4 && c == 0xF4 && byte(i + 1) >= 0x90) return 0;
    return n;
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

struct Suite {
    std::vector<const TestResult*> cases;
    int failures = 0, errors = 0, skipped = 0;
    double time = 0;
};

void write_case(std::string& out, const TestResult& r) {
    out += "    <testcase classname=\"" + xml_escaped(r.suite) + "\" name=\"" + xml_escaped(r.name) + "\" file=\"" +
           xml_escaped(r.name) + "\" time=\"" + seconds(r.seconds) + "\"";
    if (r.outcome == TestOutcome::passed) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    if (r.outcome == TestOutcome::skipped) {
        out += "      <skipped message=\"" + xml_escaped(r.message) + "\"/>\n";
    } else {
        const bool failure = r.outcome == TestOutcome::failed;
        const char* tag = failure ? "failure" : "error";
        const std::string type = !failure ? "error" : r.message.find(": expected ") != std::string::npos ? "expectation" : "run";
        std::string body = r.message;
        if (!r.details.empty()) body += "\n" + r.details;
        out += std::string("      <") + tag + " message=\"" + xml_escaped(r.message) + "\" type=\"" + type + "\">" +
               xml_escaped(body) + "</" + tag + ">\n";
    }
    out += "    </testcase>\n";
}

} // namespace

std::string xml_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const std::size_t n = utf8_length(text, i)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                out += utf16_to_utf8(AnsiCodePage::current().to_utf16(text.substr(i, 1)));
                ++i;
            }
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\n':
        case '\t': out += static_cast<char>(c); break;
        case '\r': out += "&#13;"; break; // a parser would drop a plain one
        default:
            if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    return out;
}

std::string junit_report(const std::vector<TestResult>& results) {
    std::map<std::string, Suite> suites; // by name, so the report is the same whatever order runs ended in
    int tests = 0, failures = 0, errors = 0, skipped = 0;
    double time = 0;
    for (const TestResult& r : results) {
        Suite& s = suites[r.suite];
        s.cases.push_back(&r);
        s.time += r.seconds;
        s.failures += r.outcome == TestOutcome::failed;
        s.errors += r.outcome == TestOutcome::error;
        s.skipped += r.outcome == TestOutcome::skipped;
    }
    for (const auto& [name, s] : suites) {
        tests += static_cast<int>(s.cases.size());
        failures += s.failures;
        errors += s.errors;
        skipped += s.skipped;
        time += s.time;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuites name=\"formwick-cli test\" tests=\"" + std::to_string(tests) + "\" failures=\"" +
           std::to_string(failures) + "\" errors=\"" + std::to_string(errors) + "\" skipped=\"" +
           std::to_string(skipped) + "\" time=\"" + seconds(time) + "\">\n";
    for (auto& [name, s] : suites) {
        std::stable_sort(s.cases.begin(), s.cases.end(),
                         [](const TestResult* a, const TestResult* b) { return a->name < b->name; });
        out += "  <testsuite name=\"" + xml_escaped(name) + "\" tests=\"" + std::to_string(s.cases.size()) +
               "\" failures=\"" + std::to_string(s.failures) + "\" errors=\"" + std::to_string(s.errors) +
               "\" skipped=\"" + std::to_string(s.skipped) + "\" time=\"" + seconds(s.time) + "\">\n";
        for (const TestResult* r : s.cases) write_case(out, *r);
        out += "  </testsuite>\n";
    }
    out += "</testsuites>\n";
    return out;
}

} // namespace formwick::testrun
