// The parts of `formwick-cli test` on their own: finding a script's
// definition, running jobs in parallel, the JUnit and TAP reports, and the
// rewrite and diff of a snapshot update.
#include "cli/testrun/junit_report.h"
#include "cli/testrun/parallel_runs.h"
#include "cli/testrun/script_update.h"
#include "cli/testrun/shown_text.h"
#include "cli/testrun/tap_report.h"
#include "cli/testrun/script_definition.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xml_reader.h"

#include <gtest/gtest.h>

#include <atomic>

namespace formwick::test {
namespace {

namespace fs = std::filesystem;
using namespace formwick::testrun;
using formwick::testing::parse_xml;
using formwick::testing::XmlElement;

// Six cases, each in its own folder: without a DEFINITION line the one definition beside the
// script is taken, matching its extension in any case; none or several is an error; a named file
// wins over the rest but must exist.
TEST(TestDefinition, TheNamedOneElseTheOnlyOneBesideTheScript) {
    formwick::testing::TempDir dir("formwick-testdef");
    struct Case {
        std::vector<std::string> files; // in the script's folder
        std::string definitionLine;
        std::string found;  // the file found, empty for none
        std::string error;  // part of the error
    };
    const Case cases[] = {
        {{"app.json", "Articles.txt"}, "", "app.json", ""},
        {{"APP.HIX"}, "", "APP.HIX", ""},
        {{"Articles.txt"}, "", "", "no definition beside it"},
        {{"app.json", "app.HIX"}, "", "", "more than one definition beside it (app.HIX, app.json)"},
        {{"app.json", "app.HIX"}, "app.HIX", "app.HIX", ""},
        {{"app.json"}, "other.json", "", "its DEFINITION \"other.json\" is not there"},
    };
    // Numbers the folders case1, case2, … so no case sees another's files, and labels each
    // failure.
    int n = 0;
    for (const Case& c : cases) {
        const fs::path folder = dir / ("case" + std::to_string(++n));
        fs::create_directories(folder);
        for (const std::string& f : c.files) formwick::testing::write_file(folder / f, "{}");
        KeyScript script;
        script.folder = folder;
        script.definition = c.definitionLine;
        std::string error;
        const fs::path found = find_test_definition(script, error);
        // Only the file name is compared, since every case has its own folder; an empty path maps
        // to "" for the cases that expect none.
        EXPECT_EQ(found.empty() ? "" : found.filename().string(), c.found) << n;
        // An empty expected error always matches, because find("") returns 0, so for the cases
        // that find a file this check passes whatever `error` holds.
        EXPECT_NE(error.find(c.error), std::string::npos) << n << ": " << error;
    }
}

TEST(ParallelRuns, EveryJobRunsOnceOnAsManyThreadsAsAsked) {
    // 300 threads is more than the 100 jobs, so the runner must cope with threads left idle.
    for (unsigned threads : {1u, 4u, 300u}) {
        std::vector<std::atomic<int>> runs(100);
        std::atomic<int> running{0}, most{0};
        run_in_parallel(runs.size(), threads, [&](std::size_t i) {
            // `running` counts the jobs inside this callback at once, and `most` keeps its peak.
            const int now = ++running;
            // Raises `most` to `now`; a failed compare_exchange_weak reloads `seen`, so the loop
            // ends once `most` is at least `now`. For example, with most 2 and now 3 the exchange
            // sets 3, but if another job already set 4 the reload gives 4 and the loop stops.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {}
            ++runs[i];
            --running;
        });
        // Each job's own counter must be exactly 1: never skipped, never run twice.
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << i << " on " << threads;
        EXPECT_LE(most, static_cast<int>(threads));
    }
    // With zero jobs the callback must never be called.
    run_in_parallel(0, 4, [](std::size_t) { FAIL() << "no job to run"; });
}

TestResult result(std::string suite, std::string name, TestOutcome outcome, std::string message = {},
                  std::string details = {}) {
    TestResult r;
    r.suite = std::move(suite);
    r.name = std::move(name);
    r.outcome = outcome;
    r.message = std::move(message);
    r.details = std::move(details);
    // Every result takes 0.25 s, so a suite of three reports 0.750.
    r.seconds = 0.25;
    return r;
}

// Texts a prompt or a screen may hold that would break the file if written
// as they are: markup, the end of a CDATA section, control characters, and
// Windows-1252 bytes that are not UTF-8.
TEST(JUnitReport, ParsesBackWithEveryTextAsItWas) {
    // Holds markup, quotes, an apostrophe and the end of a CDATA section; it serves both as the
    // message attribute and as the start of the failure text.
    const std::string nasty = "line 3: expected the screen to show \"a<b & \"c\" ]]> 'd'\"";
    const std::vector<TestResult> results = {
        result("app.json", "t/pass.keys", TestOutcome::passed),
        result("app.json", "t/fail.keys", TestOutcome::failed, nasty,
               "  found: \"Caf\xE9 \x01\"\n  the screen:\n    |Quantity:|"),
        result("t", "t/broken.keys", TestOutcome::error, "line 1: unknown command or key 'HOP'"),
        result("app.json", "t/empty.keys", TestOutcome::skipped, "the script has no commands"),
        result("other & co.HIX", "u/x.keys", TestOutcome::passed),
    };
    const std::string xml = junit_report(results);
    std::string error;
    const auto root = parse_xml(xml, error);
    ASSERT_TRUE(root) << error << "\n" << xml;
    EXPECT_EQ(root->name, "testsuites");
    // The totals cover all five results, one failed, one error and one skipped.
    EXPECT_EQ(root->attribute("tests"), "5");
    EXPECT_EQ(root->attribute("failures"), "1");
    EXPECT_EQ(root->attribute("errors"), "1");
    EXPECT_EQ(root->attribute("skipped"), "1");

    const auto suites = root->all("testsuite");
    // One suite per distinct suite name, sorted by name: "app.json", "other & co.HIX", "t",
    // although "t" appears before "other & co.HIX" in the input.
    ASSERT_EQ(suites.size(), 3u);
    const XmlElement* app = suites[0];
    EXPECT_EQ(app->attribute("name"), "app.json");
    EXPECT_EQ(app->attribute("tests"), "3");
    EXPECT_EQ(app->attribute("failures"), "1");
    EXPECT_EQ(app->attribute("skipped"), "1");
    EXPECT_EQ(app->attribute("time"), "0.750");
    EXPECT_EQ(suites[1]->attribute("name"), "other & co.HIX");
    // The third suite, "t", holds the broken script, reported as an error element rather than a
    // failure.
    EXPECT_EQ(suites[2]->all("testcase").at(0)->all("error").size(), 1u);

    const auto cases = app->all("testcase");
    ASSERT_EQ(cases.size(), 3u);
    // t/empty < t/fail < t/pass, so the skipped case comes first though it was given after the
    // other two.
    EXPECT_EQ(cases[0]->attribute("name"), "t/empty.keys") << "cases sorted by name";
    EXPECT_EQ(cases[0]->all("skipped").size(), 1u);
    const XmlElement* failed = cases[1];
    EXPECT_EQ(failed->attribute("classname"), "app.json");
    EXPECT_EQ(failed->attribute("file"), "t/fail.keys");
    EXPECT_EQ(failed->attribute("time"), "0.250");
    const auto failures = failed->all("failure");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]->attribute("message"), nasty);
    EXPECT_EQ(failures[0]->attribute("type"), "expectation");
    // The text is the message, a newline, then the details, with the Windows-1252 byte E9 turned
    // into UTF-8 é and the control byte 01 into the four characters \x01.
    EXPECT_EQ(failures[0]->text, nasty + "\n  found: \"Caf\xC3\xA9 \\x01\"\n  the screen:\n    |Quantity:|");
    EXPECT_TRUE(cases[2]->children.empty()) << "a passed case holds nothing";
}

TEST(JUnitReport, EscapingKeepsUtf8AndReadsOtherBytesAsWindows1252) {
    const std::pair<std::string, std::string> cases[] = {
        {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&apos;"},
        {"]]>", "]]&gt;"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},                 // UTF-8 stays
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},  // é and € in Windows-1252
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // a UTF-16 surrogate is not UTF-8
        {"a\x01\x7F" "b\r", "a\\x01\\x7Fb&#13;"},
        {"a\xEF\xBF\xBE" "b\xEF\xBF\xBF", "a\\uFFFEb\\uFFFF"}, // non-characters XML cannot hold
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(xml_escaped(in), out) << in;
    // Every byte, alone and after a lead byte, gives text an XML parser reads.
    for (int b = 0; b < 256; ++b) {
        // Each byte, then a lead byte EF followed by that byte, so odd and cut-off sequences are
        // tried too; b = 0 puts a NUL inside the string.
        const std::string text = std::string(1, static_cast<char>(b)) + "\xEF" + static_cast<char>(b);
        std::string error;
        // The same text goes into an attribute and into element content, and both must parse.
        EXPECT_TRUE(parse_xml("<a b=\"" + xml_escaped(text) + "\">" + xml_escaped(text) + "</a>", error))
            << b << ": " << error;
    }
}

// What a terminal or a TAP reader is handed stays on its line and cannot
// colour the terminal.
TEST(ShownText, ControlCharactersAndStrayBytesAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain caf\xC3\xA9 \\ \"q\"", "plain caf\xC3\xA9 \\ \"q\""},
        {"a\nok 9 - forged", "a\\nok 9 - forged"},
        {"\r\t\x1B[31mred\x7F", "\\r\\t\\x1B[31mred\\x7F"},
        {"\xC2\x9B" "2J", "\\u009B2J"},           // the one-character escape of a terminal
        {"line\xE2\x80\xA8" "sep", "line\\u2028sep"},
        {"caf\xE9 \xED\xA0\x80", "caf\\xE9 \\xED\\xA0\\x80"}, // not UTF-8
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(one_line(in), out) << in;
    // safe_lines keeps real line breaks but escapes the ESC before them.
    EXPECT_EQ(safe_lines("a\x1B\nb\n"), "a\\x1B\nb\n");
}

TEST(TapReport, PlanLinesAndAYamlBlockPerFailure) {
    std::string tap = tap_header(3);
    // '#' starts a TAP directive, so the test line shows "a_1.keys".
    tap += tap_result(1, result("app.json", "a#1.keys", TestOutcome::passed));
    TestResult failed = result("app.json", "b.keys", TestOutcome::failed, "line 7: expected \"x\"",
                               "  found: no such row\n  the screen:\n    |Menu|");
    failed.line = 7;
    tap += tap_result(2, failed);
    tap += tap_result(3, result("app.json", "c.keys", TestOutcome::skipped, "the script has no commands"));
    // The YAML block quotes message and file with inner quotes escaped, and indents each details
    // line four more spaces. A skipped result is an "ok" line with "# SKIP" and its reason.
    EXPECT_EQ(tap, "TAP version 13\n1..3\n"
                   "ok 1 - a_1.keys\n"
                   "not ok 2 - b.keys\n"
                   "  ---\n"
                   "  message: \"line 7: expected \\\"x\\\"\"\n"
                   "  severity: fail\n"
                   "  file: \"b.keys\"\n"
                   "  line: 7\n"
                   "  definition: \"app.json\"\n"
                   "  details: |\n"
                   "      found: no such row\n"
                   "      the screen:\n"
                   "        |Menu|\n"
                   "  ...\n"
                   "ok 3 - c.keys # SKIP the script has no commands\n");
}

TEST(TapReport, ANameWithALineBreakForgesNoLine) {
    TestResult failed = result("app.json", "x\nok 2 - forged #.keys", TestOutcome::failed, "line 1: a\nb", "c\x1B[0m");
    failed.line = 1;
    const std::string tap = tap_result(1, failed) + tap_result(2, result("app.json", "y\n.keys", TestOutcome::passed));
    // On the test line the newline becomes \n and '#' becomes _, while the quoted file field keeps
    // '#'. The ESC in the details is escaped inside the block.
    EXPECT_EQ(tap, "not ok 1 - x\\nok 2 - forged _.keys\n"
                   "  ---\n"
                   "  message: \"line 1: a\\nb\"\n"
                   "  severity: fail\n"
                   "  file: \"x\\nok 2 - forged #.keys\"\n"
                   "  line: 1\n"
                   "  definition: \"app.json\"\n"
                   "  details: |\n"
                   "    c\\x1B[0m\n"
                   "  ...\n"
                   "ok 2 - y\\n.keys\n");
}

TEST(ScriptUpdate, RewritesKeepIndentCommentsAndLineEnds) {
    // CRLF line ends, an indented line with a trailing comment, and a last line with no line end.
    const std::string before = "WAIT 6\r\n  EXPECT SCREEN \"Quantty:\"   # the prompt\r\nEXPECT NO SCREEN \"x\"\r\n"
                               "ENTER\r\nEXPECT FILE \"a.txt\" LINES 3";
    // Each rewrite names a line counted from 1 and its new lines: none removes the line, several
    // replace it.
    const std::vector<ExpectationRewrite> rewrites = {
        {2, {"EXPECT SCREEN \"Quantity:\""}},
        {3, {}},
        {5, {"EXPECT FILE \"a.txt\" LINES 2", "EXPECT FILE \"a.txt\" LINE \"x\""}},
    };
    EXPECT_EQ(apply_rewrites(before, rewrites),
              "WAIT 6\r\n  EXPECT SCREEN \"Quantity:\"   # the prompt\r\nENTER\r\n"
              "EXPECT FILE \"a.txt\" LINES 2\nEXPECT FILE \"a.txt\" LINE \"x\"");
    EXPECT_EQ(apply_rewrites(before, {}), before);
}

TEST(ScriptUpdate, UnifiedDiffShowsEachChangeWithThreeLinesAround) {
    std::string before, after;
    for (int i = 1; i <= 20; ++i) {
        before += "L" + std::to_string(i) + "\n";
        // The second text changes L5 and drops L18.
        after += i == 5 ? "L5 new\n" : i == 18 ? "" : "L" + std::to_string(i) + "\n";
    }
    EXPECT_EQ(unified_diff(before, after, "t.keys"), "--- t.keys\n+++ t.keys\n"
                                                     "@@ -2,7 +2,7 @@\n L2\n L3\n L4\n-L5\n+L5 new\n L6\n L7\n L8\n"
                                                     "@@ -15,6 +15,5 @@\n L15\n L16\n L17\n-L18\n L19\n L20\n");
    // Equal texts give an empty diff, not even headers.
    EXPECT_EQ(unified_diff(before, before, "t.keys"), "");
}

} // namespace
} // namespace formwick::test
