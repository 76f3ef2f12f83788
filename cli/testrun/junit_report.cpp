/*
 * Builds the JUnit XML of a test run. junit_report groups the results by suite name in a sorted
 * map, sums the totals, and writes each suite's cases, sorted by name, through write_case. Every
 * shown text reaches attributes and element text through xml_escaped. It turns markup into
 * entities, turns characters XML cannot hold into backslash escapes, and turns stray non-UTF-8
 * bytes into the ANSI code page's reading of them.
 */
#include "cli/testrun/junit_report.h"

#include "base/utf8_check.h"
#include "cli/testrun/shown_text.h"
#include "model/text_codec.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace formwick::testrun {

namespace {

// Whether XML 1.0 can hold the character at all (as text or a reference).
bool xml_char(std::uint32_t cp) {
    // Tab, line feed and carriage return are the only controls admitted; the surrogates and U+FFFE
    // and U+FFFF fall in the gaps between the ranges.
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

std::string seconds(double s) {
    char text[32];
    // Three decimals for every time attribute: 1.23456 seconds becomes "1.235".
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
        // The element text carries the message and the details; the message attribute carries only
        // the first line.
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
            if (const std::size_t n = utf8_well_formed_length(text, i)) {
                // A non-character such as U+FFFE is well-formed UTF-8 but no XML.
                const std::uint32_t cp = utf8_code_point(text, i, n);
                out += xml_char(cp) ? std::string(text.substr(i, n)) : hex_escape("\\u%04X", cp);
                i += n;
            } else {
                // A byte that is not UTF-8: a character of the ANSI code page
                // when it names one XML can hold, else its value.
                const std::string read = utf16_to_utf8(AnsiCodePage::current().to_utf16(text.substr(i, 1)));
                // The reading counts only when it is exactly one well-formed character that XML
                // can hold; an empty or longer reading falls back to "\xHH".
                const std::size_t m = read.empty() ? 0 : utf8_well_formed_length(read, 0);
                const bool usable = m != 0 && m == read.size() && xml_char(utf8_code_point(read, 0, m));
                out += usable ? read : hex_escape("\\x%02X", c);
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
            // Other C0 controls and DEL cannot appear in XML 1.0, even as character references, so
            // they become visible text such as "\x1B".
            if (c < 0x20 || c == 0x7F) {
                out += hex_escape("\\x%02X", c);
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
    // Each outcome test adds 0 or 1 to its suite's count; the stored pointers aim into `results`
    // and are used only before this call returns.
    for (const TestResult& r : results) {
        Suite& s = suites[r.suite];
        s.cases.push_back(&r);
        s.time += r.seconds;
        s.failures += r.outcome == TestOutcome::failed;
        s.errors += r.outcome == TestOutcome::error;
        s.skipped += r.outcome == TestOutcome::skipped;
    }
    // The root totals are summed from the suites, so the root always agrees with the suites
    // beneath it.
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
        // Stable, so two scripts with the same shown name keep their order in `results`.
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
