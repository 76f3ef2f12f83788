// formwick-cli test over a folder of passing, failing, erroring, empty and
// definition-less scripts: the lines, the exit status, the JUnit report
// parsed back, the TAP plan, and snapshot approval with --update.
#include "tests/cli/cli_runner.h"
#include "tests/support/xml_reader.h"

#include <algorithm>
#include <sstream>

namespace formwick::test {
namespace {

namespace fs = std::filesystem;
using formwick::testing::parse_xml;
using formwick::testing::XmlElement;

// Splits at each '\n' and drops it; a last line without '\n' is kept, and an empty text gives no
// lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CliTest : public Cli {
protected:
    // suite/: the example with a passing, a failing, a broken and an empty
    // script; lonely/: a script with no definition beside it.
    void make_suite() {
        // Five scripts in two folders: pass, fail, broken and empty beside a definition, lonely
        // without one.
        fs::create_directories(dir / "suite");
        fs::create_directories(dir / "lonely");
        fs::copy_file(example, dir / "suite" / "stock.json");
        // Copied so that pass.keys's FILE "Articles.txt" finds the file beside it.
        fs::copy_file(std::string(FORMWICK_EXAMPLES) + "/Articles.txt", dir / "suite" / "Articles.txt");
        write("suite/pass.keys", "MODEL KTM3300\nFILE \"Articles.txt\"\nWAIT 6\nEXPECT SCREEN \"Input\"\n");
        // The expected text holds '<', '&', quotes and "]]>", characters a JUnit report has to
        // escape.
        write("suite/fail.keys", "WAIT 6\nEXPECT SCREEN \"a<b & \\\"c\\\" ]]>\"\n");
        write("suite/broken.keys", "WAIT soon\n");
        write("suite/empty.keys", "# to be written\n");
        write("lonely/lonely.keys", "WAIT 6\n");
    }
};

TEST_F(CliTest, ReportsEachScriptAndExitsWith1WhenOneFails) {
    make_suite();
    // With two scripts at a time the result lines come in no fixed order, so they are sorted
    // below.
    const Result r = run_here("test -j 2");
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    // One line for each of the five scripts plus the summary.
    ASSERT_EQ(lines.size(), 6u) << r.out;
    // The two ERROR scripts count as failed next to the one FAIL.
    EXPECT_EQ(lines.back(), "1 passed, 3 failed, 1 skipped");
    lines.pop_back();
    std::sort(lines.begin(), lines.end());
    // Sorted, the lines fall into ERROR, FAIL, PASS, SKIP order, each word starting with a later
    // letter.
    EXPECT_EQ(lines[0], "ERROR lonely/lonely.keys: no definition beside it; name one with DEFINITION \"file.json\"");
    EXPECT_EQ(lines[1], "ERROR suite/broken.keys line 1: WAIT needs a number of seconds, not 'soon'");
    EXPECT_EQ(lines[2], "FAIL suite/fail.keys line 2: expected the screen to show \"a<b & \"c\" ]]>\"");
    EXPECT_EQ(lines[3].rfind("PASS suite/pass.keys ", 0), 0u) << lines[3];
    // A time such as "0.12 s" puts the '.' five characters from the end.
    EXPECT_EQ(lines[3].substr(lines[3].size() - 5, 1), ".") << "seconds with two decimals: " << lines[3];
    EXPECT_TRUE(lines[3].ends_with(" s")) << lines[3];
    EXPECT_EQ(lines[4], "SKIP suite/empty.keys: the script has no commands");

    const Result one = run_here("test suite/pass.keys suite/empty.keys");
    EXPECT_EQ(one.status, 0) << one.out;
    // A skipped script alone does not make the run fail: status 0.
    EXPECT_EQ(lines_of(one.out).back(), "1 passed, 0 failed, 1 skipped");
    const Result filtered = run_here("test . --filter pass");
    EXPECT_EQ(filtered.status, 0);
    // The filter leaves pass.keys only: its PASS line and the summary.
    EXPECT_EQ(lines_of(filtered.out).size(), 2u) << filtered.out;

    const Result none = run_here("test lonely --filter nothing");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no key scripts (*.keys) found that match \"nothing\""), std::string::npos) << none.err;
    const Result missing = run_here("test nowhere");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere: no such file or folder"), std::string::npos) << missing.err;
    // -j takes only a positive number of runs: 0 is a usage error.
    EXPECT_EQ(run_here("test -j 0").status, 2);
}

// The same report whether the scripts run one at a time or side by side.
TEST_F(CliTest, TheJUnitReportParsesBackTheSameForOneOrFourRuns) {
    make_suite();
    // Four copies of pass.keys make nine scripts in all.
    for (int i = 0; i < 4; ++i) // more passing runs, so runs overlap
        fs::copy_file(dir / "suite" / "pass.keys", dir / "suite" / ("pass" + std::to_string(i) + ".keys"));
    std::vector<std::string> outcomes[2];
    for (int k = 0; k < 2; ++k) {
        // The two forms "-j4" and "-j 1" are both accepted.
        const Result r = run_here(std::string("test --junit report.xml ") + (k ? "-j4" : "-j 1"));
        ASSERT_EQ(r.status, 1) << r.err;
        std::string error;
        const auto root = parse_xml(read_file(dir / "report.xml"), error);
        ASSERT_TRUE(root) << error;
        // Nine cases: one failure (fail.keys), two errors (broken and lonely), one skip (empty).
        EXPECT_EQ(root->attribute("tests"), "9");
        EXPECT_EQ(root->attribute("failures"), "1");
        EXPECT_EQ(root->attribute("errors"), "2");
        EXPECT_EQ(root->attribute("skipped"), "1");
        const auto suites = root->all("testsuite");
        ASSERT_EQ(suites.size(), 2u);
        // lonely has no definition and takes its folder's name; the other suite is named after its
        // definition.
        EXPECT_EQ(suites[0]->attribute("name"), "lonely");
        EXPECT_EQ(suites[1]->attribute("name"), "suite/stock.json");
        // Eight: pass.keys and its four copies, plus fail, broken and empty.
        EXPECT_EQ(suites[1]->attribute("tests"), "8") << "a script with mistakes still belongs to its definition";
        for (const XmlElement* suite : suites)
            for (const XmlElement* c : suite->all("testcase")) {
                std::string outcome = c->attribute("name");
                // The name and each child's kind and message, so both runs must give the same
                // cases in the same order with the same outcomes.
                for (const auto& child : c->children) outcome += " " + child->name + ":" + child->attribute("message");
                outcomes[k].push_back(outcome);
                if (c->attribute("name") == "suite/fail.keys") {
                    const auto failure = c->all("failure").at(0);
                    // After parsing, the escaped characters read back as the script wrote them.
                    EXPECT_EQ(failure->attribute("message"), "line 2: expected the screen to show \"a<b & \"c\" ]]>\"");
                    EXPECT_NE(failure->text.find("the screen:\n    +----"), std::string::npos) << failure->text;
                    EXPECT_EQ(c->attribute("file"), "suite/fail.keys");
                }
            }
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
}

TEST_F(CliTest, TapHasItsPlanAndOneLinePerScript) {
    make_suite();
    const Result r = run_here("test --tap -j 2");
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "TAP version 13");
    // The plan counts the five scripts.
    EXPECT_EQ(lines[1], "1..5");
    std::vector<int> numbers;
    int notOk = 0, skips = 0, blocks = 0;
    for (const std::string& line : lines) {
        const bool failed = line.starts_with("not ok ");
        if (failed || line.starts_with("ok ")) {
            // Drops "not ok " (7 characters) or "ok " (3); stoi then reads the test number at the
            // start of the rest.
            const std::string rest = line.substr(failed ? 7 : 3);
            numbers.push_back(std::stoi(rest));
            EXPECT_NE(rest.find(" - "), std::string::npos) << line;
            notOk += failed;
            skips += line.find(" # SKIP ") != std::string::npos;
        }
        // "  ---" opens the YAML block that follows a failed result.
        blocks += line == "  ---";
    }
    // Numbered in order although two scripts ran at a time.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(notOk, 3);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(blocks, 3) << "a YAML block after each failure";
    EXPECT_EQ(lines.back(), "# 1 passed, 3 failed, 1 skipped");

    // Debian's TAP harness reads it the same way, when it is installed.
    if (formwick::testing::run_command("command -v prove", dir).status != 0) return;
    write("report.tap", r.out);
    // "--exec cat" makes prove read report.tap's contents as a test's TAP output.
    const Result prove = formwick::testing::run_command("cd '" + dir.string() + "' && prove --exec cat report.tap", dir);
    EXPECT_NE(prove.status, 0);
    EXPECT_NE(prove.out.find("Failed 3/5 subtests"), std::string::npos) << prove.out << prove.err;
    // prove reports the failed subtests but finds nothing in the stream it cannot parse.
    EXPECT_EQ(prove.out.find("Parse errors"), std::string::npos) << prove.out;
}

// A scan the terminal refused fails the script, shown under its line, in
// TAP and in JUnit, unless the script expects it after the SCAN.
TEST_F(CliTest, WarnedScansFailUnlessTheScriptExpectsThem) {
    fs::create_directories(dir / "scan");
    fs::copy_file(example, dir / "scan" / "stock.json");
    fs::copy_file(std::string(FORMWICK_EXAMPLES) + "/Articles.txt", dir / "scan" / "Articles.txt");
    const std::string start = "FILE \"Articles.txt\"\nWAIT 6\nENTER\nENTER\nEXPECT SCREEN \"Article:\"\n";
    // Fourteen digits where the article field takes thirteen, so the terminal refuses the scan.
    const std::string refused = "SCAN \"87123456789130\"\n"; // line 6: one digit more than the line takes
    // warned: refused, nothing expects it, so it fails; expected: EXPECT SCAN REFUSED lets it
    // pass; both: a later screen check fails too, with the warning under it; taken: the scan is
    // accepted, so EXPECT SCAN REFUSED fails.
    write("scan/warned.keys", start + refused + "EXPECT SCREEN \"Article:\"\n");
    write("scan/expected.keys", start + refused + "EXPECT SCAN REFUSED\nEXPECT SCREEN \"Article:\"\n");
    write("scan/both.keys", start + refused + "EXPECT SCREEN \"Amount:\"\n");
    write("scan/taken.keys", start + "SCAN \"8712345678913\"\nEXPECT SCAN REFUSED\n");
    const std::string warning = "line 6: the terminal refused \"87123456789130\": 14 characters, longer than the 13";

    const Result r = run_here("test -j 2 --junit report.xml scan");
    EXPECT_EQ(r.status, 1);
    for (const std::string& line : std::vector<std::string>{
             "\nFAIL scan/warned.keys " + warning, "\nPASS scan/expected.keys ",
          "\nFAIL scan/both.keys line 7: expected the screen to show \"Amount:\"\n  warning: " + warning,
          std::string("\nFAIL scan/taken.keys line 7: expected the terminal to refuse the SCAN of line 6"),
          std::string("\n1 passed, 3 failed\n")})
        EXPECT_NE(("\n" + r.out).find(line), std::string::npos) << line << "\n" << r.out;
    std::string error;
    const auto root = parse_xml(read_file(dir / "report.xml"), error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->attribute("failures"), "3");
    for (const XmlElement* c : root->all("testsuite").at(0)->all("testcase")) {
        if (c->attribute("name") == "scan/both.keys") {
            // The JUnit failure text carries the refusal below the failing check.
            EXPECT_NE(c->all("failure").at(0)->text.find("the player warned:\n" + warning), std::string::npos);
        }
    }

    const Result tap = run_here("test --tap --filter warned scan");
    // The quotes inside the YAML message are escaped with backslashes.
    EXPECT_NE(tap.out.find("not ok 1 - scan/warned.keys\n  ---\n  message: \"line 6: the terminal refused "
                           "\\\"87123456789130\\\": 14 characters"),
              std::string::npos)
        << tap.out;
    // The TAP output also names the command that would expect the refusal.
    EXPECT_NE(tap.out.find("EXPECT SCAN REFUSED"), std::string::npos) << "how to expect it\n" << tap.out;
}

// A runaway script is stopped at its time limit, an error naming the line
// it had reached, and the others still run; a refused definition says why;
// a folder and a link that leads nowhere named like scripts are skipped.
TEST_F(CliTest, RunawaysStopAndOddEntriesSayWhatBecameOfThem) {
    fs::create_directories(dir / "t");
    fs::copy_file(example, dir / "t" / "stock.json");
    std::string runaway;
    // Two thousand waits of a day each, far past the one-second limit given below.
    for (int i = 0; i < 2000; ++i) runaway += "WAIT 86400\n";
    write("t/runaway.keys", runaway);
    write("t/quick.keys", "WAIT 6\nEXPECT SCREEN \"Input\"\n");
    // A folder and a link to a missing file, both with the .keys suffix of a script.
    fs::create_directories(dir / "t" / "folder.keys");
    fs::create_symlink(dir / "t" / "gone.txt", dir / "t" / "dangling.keys");
    fs::create_directories(dir / "refused");
    // Cut-off JSON, so the definition beside a.keys is refused.
    write("refused/stock.json", "{ \"startup\": ");
    write("refused/a.keys", "WAIT 6\n");

    const Result r = run_here("test -j 2 --timeout 1 t refused");
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> lines = lines_of(r.out);
    // Five entries found (runaway, quick, the folder, the link, a.keys) plus the summary.
    ASSERT_EQ(lines.size(), 6u) << r.out;
    // quick passes; runaway and a.keys fail; the folder and the link are skipped.
    EXPECT_EQ(lines.back(), "1 passed, 2 failed, 2 skipped");
    lines.pop_back();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines[0].rfind("ERROR refused/a.keys: the definition refused/stock.json is refused: ", 0), 0u) << lines[0];
    // More than three characters after the prefix, so a reason follows it.
    EXPECT_GT(lines[0].size(), std::string("ERROR refused/a.keys: the definition refused/stock.json is refused: ").size() + 3)
        << "it says why: " << lines[0];
    EXPECT_EQ(lines[1].rfind("ERROR t/runaway.keys line ", 0), 0u) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(": stopped here, still running after the time limit of 1 s "
                                   "(--timeout SECONDS sets another)")) << lines[1];
    EXPECT_EQ(lines[2].rfind("PASS t/quick.keys ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "SKIP t/dangling.keys: a link that leads nowhere");
    EXPECT_EQ(lines[4], "SKIP t/folder.keys: a folder, not a key script");

    // A negative number, a word and a missing value are all usage errors.
    for (const char* bad : {"--timeout -1", "--timeout soon", "--timeout"})
        EXPECT_EQ(run_here(std::string("test t ") + bad).status, 2) << bad;
}

// Names with line breaks, escape sequences and bytes that are not UTF-8 are
// shown escaped: no forged TAP line, no colour; the JUnit report stays
// well-formed, and it is written through a link to where the link leads.
TEST_F(CliTest, NamesAreShownEscapedAndReportsStayWellFormed) {
    fs::create_directories(dir / "n");
    fs::copy_file(example, dir / "n" / "stock.json");
    // A name holding a line break, a text shaped like a TAP line and an ESC colour sequence.
    write("n/a\nok 9 - forged\x1b[31m.keys", "WAIT 6\nEXPECT SCREEN \"Nope\"\n");
    // A lone byte 0xE9, not UTF-8 on its own, then the UTF-8 form of U+FFFE, a character XML does
    // not allow.
    write("n/caf\xE9\xEF\xBF\xBE.keys", "WAIT 6\nEXPECT SCREEN \"Input\"\n");
    fs::create_directories(dir / "reports");
    // report.xml is a relative link to reports/latest.xml, which does not exist yet.
    fs::create_symlink("reports/latest.xml", dir / "report.xml");

    const Result r = run_here("test -j 1 --junit report.xml n");
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // The line break shows as "\n" and ESC as "\x1B", so the name stays on one line without
    // colour.
    EXPECT_EQ(lines[0].rfind("FAIL n/a\\nok 9 - forged\\x1B[31m.keys line 2: expected the screen", 0), 0u) << lines[0];
    // The lone byte is shown escaped; the well-formed UTF-8 sequence after it is kept as it is.
    EXPECT_EQ(lines[1].rfind("PASS n/caf\\xE9\xEF\xBF\xBE.keys ", 0), 0u) << lines[1];
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);

    // Writing the report left the link in place; the report went to where it leads.
    EXPECT_TRUE(fs::is_symlink(dir / "report.xml"));
    const std::string xml = read_file(dir / "reports" / "latest.xml");
    std::string error;
    ASSERT_TRUE(parse_xml(xml, error)) << error;
    EXPECT_NE(xml.find("name=\"n/caf\xC3\xA9\\uFFFE.keys\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("\x1b"), std::string::npos);
    // An XML parser that checks every character, where there is one.
    if (formwick::testing::run_command("python3 -c 'import xml.dom.minidom'", dir).status == 0) {
        const Result parsed = formwick::testing::run_command(
            "python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' '" +
                (dir / "report.xml").string() + "'",
            dir);
        EXPECT_EQ(parsed.status, 0) << parsed.err;
    }

    const Result tap = run_here("test -j 1 --tap n");
    int results = 0;
    for (const std::string& line : lines_of(tap.out)) {
        // No line starts with "ok 9", so the name's line break did not make a TAP line of its own.
        EXPECT_FALSE(line.starts_with("ok 9")) << tap.out;
        results += line.starts_with("ok ") || line.starts_with("not ok ");
    }
    // One result for each of the two scripts.
    EXPECT_EQ(results, 2) << tap.out;
}

// --update approves what failing screen and file checks show now, prints
// the change, and leaves every other script as it was.
TEST_F(CliTest, UpdateRewritesFailedScreenAndFileChecksOnly) {
    fs::create_directories(dir / "upd");
    fs::copy_file(example, dir / "upd" / "stock.json");
    fs::copy_file(std::string(FORMWICK_EXAMPLES) + "/Articles.txt", dir / "upd" / "Articles.txt");
    // The example script with a FILE line in front, so it runs in a folder of its own.
    const std::string original = "FILE \"Articles.txt\"\n" + read_file(std::string(FORMWICK_EXAMPLES) + "/stock.keys");
    std::string changed = original;
    // Three checks broken: a screen text, one line of a file, and the whole file's text with
    // "\r\n" made "\n".
    for (auto [from, to] : {std::pair<std::string, std::string>{"\"Quantity:\"", "\"Quantty:\""},
                            {"LINE \"8712345678913;000012\"", "LINE \"8712345678913;000013\""},
                            {"000012\\r\\n999", "000012\\n999"}}) {
        ASSERT_NE(changed.find(from), std::string::npos) << from;
        changed.replace(changed.find(from), from.size(), to);
    }
    write("upd/count.keys", changed);
    write("upd/ok.keys", "FILE \"Articles.txt\"\nWAIT 6\nEXPECT SCREEN \"Input\"\n");
    // A script whose VAR check fails; --update must leave it exactly as written.
    const std::string wrongVar = "FILE \"Articles.txt\"\nWAIT 6\nENTER\nENTER\n8712345678913\nENTER\n"
                                 "EXPECT SCREEN \"Quantty:\"\nEXPECT VAR 1 \"1\"\n";
    write("upd/var.keys", wrongVar);
    // HOP is no command, so the script errors at its second line.
    write("upd/bad.keys", "EXPECT SCREEN \"Input\"\nHOP\n");

    const Result r = run_here("test --update upd");
    // count.keys passes once updated; var.keys and bad.keys still keep the run at status 1.
    EXPECT_EQ(r.status, 1) << "the variable and the broken script still fail\n" << r.out << r.err;
    // The change is printed as a unified diff, old and new under the same file name.
    EXPECT_NE(r.out.find("--- upd/count.keys\n+++ upd/count.keys\n@@ "), std::string::npos) << r.out;
    for (const char* line : {"\n-EXPECT SCREEN \"Quantty:\"\n+EXPECT SCREEN \"Quantity:\"\n",
                             "\n-EXPECT FILE \"Counts.txt\" LINE \"8712345678913;000013\"\n"
                             "+EXPECT FILE \"Counts.txt\" LINE \"8712345678913;000012\"\n",
                             "\nUPDATED upd/count.keys ", "\nFAIL upd/var.keys line 8: expected variable 1",
                             "\nERROR upd/bad.keys line 2: ", "2 passed, 2 failed (1 updated)"})
        EXPECT_NE(("\n" + r.out).find(line), std::string::npos) << line << "\n" << r.out;
    // Updating undid all three changes: the script is the original again, byte for byte.
    EXPECT_EQ(read_file(dir / "upd" / "count.keys"), original) << "every changed check back as it was";
    EXPECT_EQ(read_file(dir / "upd" / "var.keys"), wrongVar);
    EXPECT_EQ(read_file(dir / "upd" / "ok.keys"), "FILE \"Articles.txt\"\nWAIT 6\nEXPECT SCREEN \"Input\"\n");
    EXPECT_EQ(read_file(dir / "upd" / "bad.keys"), "EXPECT SCREEN \"Input\"\nHOP\n");

    fs::remove(dir / "upd" / "var.keys");
    fs::remove(dir / "upd" / "bad.keys");
    // With the two failing scripts gone, the folder passes without --update.
    EXPECT_EQ(run_here("test upd").status, 0);
    const Result again = run_here("test --update upd");
    EXPECT_EQ(again.status, 0);
    // When nothing fails, --update prints no diff and rewrites nothing.
    EXPECT_EQ(again.out.find("---"), std::string::npos) << again.out;
    EXPECT_EQ(read_file(dir / "upd" / "count.keys"), original);
}

} // namespace
} // namespace formwick::test
