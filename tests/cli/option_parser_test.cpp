// The option parser the commands share: what each form of argument becomes,
// and what is refused with which words.
#include "cli/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using formwick::cli::Args;
using formwick::cli::OptionParser;

namespace {

// What one parse of a command with every kind of option made.
struct Parsed {
    bool ok = false;
    bool verbose = false;
    std::string out;
    std::string jobs;
    std::vector<std::string> files; // --file, repeated
    std::vector<std::string> positional;
    std::string err;
};

Parsed parse(const Args& args, const char* usage = "IN... [-j N] [-o OUT] [--file F]... [--verbose]") {
    Parsed p;
    OptionParser parser("demo", usage);
    parser.flag("--verbose", p.verbose)
        .value("-o", p.out)
        .value("-j",
               [&](const std::string& v) {
                   if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos)
                       return parser.refuse("-j takes a number, not " + v);
                   p.jobs = v;
                   return true;
               })
        .repeated("--file", p.files)
        .positional(p.positional);
    ::testing::internal::CaptureStderr();
    p.ok = parser.parse(args);
    p.err = ::testing::internal::GetCapturedStderr();
    return p;
}

TEST(OptionParser, TakesEveryFormOfArgument) {
    struct Case {
        Args args;
        bool verbose;
        std::string out, jobs;
        std::vector<std::string> files, positional;
    };
    const Case cases[] = {
        {{}, false, "", "", {}, {}},
        {{"a", "b"}, false, "", "", {}, {"a", "b"}},
        {{"--verbose", "a"}, true, "", "", {}, {"a"}},
        {{"-o", "x.csv", "a"}, false, "x.csv", "", {}, {"a"}},
        {{"a", "-o", "-"}, false, "-", "", {}, {"a"}},     // a value may start with a dash
        {{"-ox.csv"}, false, "x.csv", "", {}, {}},          // attached to a one-letter option
        {{"-j4", "-j", "8"}, false, "", "8", {}, {}},       // the last one given wins
        {{"--file=a=b", "--file", "c"}, false, "", "", {"a=b", "c"}, {}}, // only the first = divides
        {{"--file="}, false, "", "", {""}, {}},             // an empty value is a value
        {{"-", "a"}, false, "", "", {}, {"-", "a"}},         // "-" is an argument (stdin)
        {{"--", "--verbose", "-o"}, false, "", "", {}, {"--verbose", "-o"}},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_TRUE(p.ok) << shown << p.err;
        EXPECT_EQ(p.err, "") << shown;
        EXPECT_EQ(p.verbose, c.verbose) << shown;
        EXPECT_EQ(p.out, c.out) << shown;
        EXPECT_EQ(p.jobs, c.jobs) << shown;
        EXPECT_EQ(p.files, c.files) << shown;
        EXPECT_EQ(p.positional, c.positional) << shown;
    }
}

TEST(OptionParser, RefusesWithTheReasonAndTheUsageLine) {
    const std::string usage = "usage: formwick-cli demo IN... [-j N] [-o OUT] [--file F]... [--verbose]\n";
    struct Case {
        Args args;
        std::string why;
    };
    const Case cases[] = {
        {{"--colour"}, "unknown option --colour"},
        {{"a", "--colour", "red"}, "unknown option --colour"},
        {{"-x"}, "unknown option -x"},
        {{"-xyz"}, "unknown option -xyz"},
        {{"--verbose=yes"}, "unknown option --verbose=yes"}, // a flag takes no value
        {{"a", "-o"}, "-o needs a value"},
        {{"--file"}, "--file needs a value"},
        {{"-j", "many"}, "-j takes a number, not many"},
        {{"-jx"}, "-j takes a number, not x"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok) << c.why;
        EXPECT_EQ(p.err, "demo: " + c.why + "\n" + usage);
    }
}

TEST(OptionParser, RefusesArgumentsItHasNoPlaceFor) {
    bool all = false;
    OptionParser parser("demo", nullptr); // a command whose errors show no usage line
    parser.flag("--all", all);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(parser.parse({"--all", "stray"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "demo: unexpected argument stray\n");
    EXPECT_TRUE(all); // taken in order, up to the refusal
}

} // namespace
