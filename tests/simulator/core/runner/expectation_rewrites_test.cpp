// Snapshot approval: what a failed screen or file expectation becomes.
#include "simulator/core/runner/expectation_rewrites.h"

#include <gtest/gtest.h>

namespace formwick::test {
namespace {

// Parses a single script line into its command, marking the test failed if the line does not
// parse.
ScriptCommand parsed(const std::string& line) {
    KeyScript script;
    CollectingSink sink;
    EXPECT_TRUE(parse_key_script(line, script, sink)) << line;
    return script.commands.at(0);
}

TEST(HostExpectationRewrite, AFileCheckBecomesWhatTheFileHoldsNow) {
    const std::optional<std::string> counts = std::string("87;000012\r\n99;000005\r\n");
    struct Case {
        const char* line;
        std::optional<std::string> bytes;
        std::vector<std::string> now;
    };
    // Each case pairs a failed check and the file's bytes (nullopt for no file) with the lines it
    // becomes. A LINE near a present line takes that line, and otherwise falls back to the file's
    // line count. BYTES takes the whole content, escaped. Any check on a missing file becomes
    // EXPECT NO FILE.
    const Case cases[] = {
        {"EXPECT FILE \"Counts.txt\" LINE \"87;000013\"", counts, {"EXPECT FILE \"Counts.txt\" LINE \"87;000012\""}},
        {"EXPECT FILE \"Counts.txt\" LINE \"xyz\"", counts, {"EXPECT FILE \"Counts.txt\" LINES 2"}},
        {"EXPECT FILE \"Counts.txt\" LINES 3", counts, {"EXPECT FILE \"Counts.txt\" LINES 2"}},
        {"EXPECT FILE \"Counts.txt\" BYTES \"87\"", counts,
         {"EXPECT FILE \"Counts.txt\" BYTES \"87;000012\\r\\n99;000005\\r\\n\""}},
        {"EXPECT NO FILE \"Counts.txt\"", counts, {"EXPECT FILE \"Counts.txt\" LINES 2"}},
        {"EXPECT FILE \"Counts.txt\" LINES 3", std::nullopt, {"EXPECT NO FILE \"Counts.txt\""}},
        {"EXPECT FILE \"Counts.txt\" BYTES \"87\"", std::nullopt, {"EXPECT NO FILE \"Counts.txt\""}},
    };
    for (const Case& c : cases) EXPECT_EQ(file_rewrite(parsed(c.line), c.bytes), c.now) << c.line;
}

TEST(HostExpectationRewrite, AScreenCheckTakesTheNearestPartOfARow) {
    const std::vector<std::string> rows = {"Article:87123456", "Quantity:", "12:05 Menu"};
    // Quantty: is one letter short of the second row, so that row alone replaces it.
    EXPECT_EQ(screen_rewrite(parsed("EXPECT SCREEN \"Quantty:\""), rows),
              std::vector<std::string>{"EXPECT SCREEN \"Quantity:\""});
    EXPECT_EQ(screen_rewrite(parsed("EXPECT SCREEN \"zz\""), rows),
              (std::vector<std::string>{"EXPECT SCREEN \"Article:87123456\"", "EXPECT SCREEN \"Quantity:\"",
                                        "EXPECT SCREEN \"Menu\""}))
        << "nothing near: every row worth checking, the clock left out";
    EXPECT_TRUE(screen_rewrite(parsed("EXPECT NO SCREEN \"Quantity\""), rows).empty()) << "the line goes";
}

} // namespace
} // namespace formwick::test
