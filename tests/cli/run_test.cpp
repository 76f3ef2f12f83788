// formwick-cli run over the example application: its key script passes, a
// wrong expectation fails with a report, and the options do what they say.
#include "tests/support/command.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using formwick::testing::read_file;

namespace {

// Path of the examples folder, fixed at build time by FORMWICK_EXAMPLES.
const std::string kExamples = FORMWICK_EXAMPLES;

// Each test gets its own temporary folder; runs of the CLI work in it and keep their own temporary
// files under its tmp folder.
class CliRun : public ::testing::Test {
  protected:
    // folder and dir are initialised before this body runs, so dir already names the test's folder
    // here.
    CliRun() { fs::create_directory(dir / "tmp"); }

    using Result = formwick::testing::CommandResult;
    // Runs `formwick-cli run` with its temporary files under dir/tmp.
    Result run(const std::string& args) {
        // The command goes through a shell; the TMPDIR prefix applies to this one command only, so
        // a test can check afterwards whether the CLI left anything in tmp.
        return formwick::testing::run_command("TMPDIR=" + (dir / "tmp").string() + " " + FORMWICK_CLI + " run " + args,
                                              dir);
    }
    std::string example_args(const std::string& script) const {
        // The example definition, the given key script and Articles.txt as a --file: the arguments
        // most tests start from.
        return kExamples + "/stock.json --script " + script + " --file " + kExamples +
               "/Articles.txt";
    }
    // The example script with one line replaced; its line number in `line`.
    std::string changed_script(const std::string& from, const std::string& to, int& line) {
        // Lines are numbered from 1, as the CLI numbers them in its "line N:" errors.
        std::istringstream in(read_file(kExamples + "/stock.keys"));
        std::string text, s;
        line = 0;
        for (int n = 1; std::getline(in, s); ++n) {
            // Only the first occurrence in a line is replaced; if several lines match, line ends
            // up as the last of them.
            if (s.find(from) != std::string::npos) {
                s.replace(s.find(from), from.size(), to);
                line = n;
            }
            text += s + "\n";
        }
        // When no line matches, this fails the test, but the unchanged script is still written and
        // returned.
        EXPECT_NE(line, 0) << from;
        const fs::path path = dir / "changed.keys";
        // Written in binary mode so each "\n" stays one byte; each call overwrites changed.keys.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    formwick::testing::TempDir folder{"formwick-cli-run"};
    // Declared after folder, so folder already exists when path() is called.
    const fs::path dir = folder.path();
};

TEST_F(CliRun, TheExampleScriptPassesShowsItsScreensAndStoresTheCounts) {
    // A named RAM disk puts Counts.txt where the test can read it after the run.
    const Result r =
        run(example_args(kExamples + "/stock.keys") + " --ramdisk " + (dir / "rd").string());
    EXPECT_EQ(r.status, 0) << r.err;
    // A passing run writes nothing at all to stderr.
    EXPECT_EQ(r.err, "");
    // Screen rows are 16 characters framed by '|'; "search item not " is the start of a warning
    // wrapped over rows.
    for (const char* row :
         {"|Stock taking    |", "|1 Count stock   |", "|search item not |", "|Coffee beans 1kg|"})
        EXPECT_NE(r.out.find(row), std::string::npos) << row << "\n" << r.out;
    // The article field is padded with spaces to 13 characters ("999" plus ten spaces), the
    // quantity with zeros to 6 digits.
    EXPECT_EQ(read_file(dir / "rd" / "Counts.txt"),
              "8712345678913;000012\r\n999          ;000005\r\n");
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "a named RAM disk needs no temporary folder";
}

TEST_F(CliRun, AWrongExpectationExitsWith1AndNamesItsLine) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
        const char* found;
    };
    // The first case drops the "\r": the 20 bytes of "8712345678913;000012" (13 + 1 + 6) still
    // match, then "\r" stands where "\n" was expected; two 22-byte lines give the 44 bytes
    // reported.
    const Case cases[] = {
        {"000012\\r\\n999", "000012\\n999", "expected Counts.txt to hold \"8712345678913;000012\\n999",
         "found: \"8712345678913;000012\\r\\n999          ;000005\\r\\n\" (44 bytes, the first 20 as expected)"},
        {"EXPECT SCREEN \"Quantity:\"", "EXPECT SCREEN \"Quantty:\"",
         "expected the screen to show \"Quantty:\"", "the nearest read \"Quantity:\""},
        {"EXPECT VAR 1 \"8712345678913\"", "EXPECT VAR 1 \"8712345678920\"",
         "expected variable 1 to hold \"8712345678920\"", "found: \"8712345678913\""},
    };
    for (const Case& c : cases) {
        int line = 0;
        // Without --ramdisk, so the run makes its own RAM disk under tmp.
        const Result r = run(example_args(changed_script(c.from, c.to, line)));
        EXPECT_EQ(r.status, 1) << c.to;
        EXPECT_NE(r.err.find("line " + std::to_string(line) + ": " + c.expected), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.found), std::string::npos) << r.err;
        // Every failure report ends with the screen as it stood, in its frame.
        EXPECT_NE(r.err.find("  the screen:\n    +----------------+\n    |"), std::string::npos)
            << r.err;
    }
    // The temporary RAM disk made for each of the three runs is removed again, failed runs
    // included.
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the temporary RAM disk is removed after the run";
}

// FILE lines put files from the script's folder onto a fresh RAM disk, so a
// recorded test replays alone; --file still puts its own on top.
TEST_F(CliRun, FileLinesPutTheirFilesOnTheRamDiskAndFileOptionsWin) {
    fs::create_directories(dir / "t1-files");
    std::ofstream(dir / "t1-files" / "Articles.txt", std::ios::binary) << read_file(kExamples + "/Articles.txt");
    // The FILE path is relative to the script's folder, here dir.
    std::ofstream(dir / "t1.keys", std::ios::binary)
        << "FILE \"t1-files/Articles.txt\"\nWAIT 6\nENTER\nENTER\nTYPE \"8712345678913\"\nENTER\n"
           "EXPECT VAR \"Look 1-2\" \"Tea bags 100\"\n";
    // No --file: Articles.txt comes only from the FILE line, and the looked-up description
    // matches.
    Result r = run(kExamples + "/stock.json --script " + (dir / "t1.keys").string());
    EXPECT_EQ(r.status, 0) << r.err;

    fs::create_directories(dir / "other");
    // A different description under an upper-case name; the run below fails showing "Green tea",
    // so this file took the place of the FILE line's Articles.txt.
    std::ofstream(dir / "other" / "ARTICLES.TXT", std::ios::binary) << "8712345678913;Green tea\r\n";
    r = run(kExamples + "/stock.json --script " + (dir / "t1.keys").string() + " --file " +
            (dir / "other" / "ARTICLES.TXT").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Green tea"), std::string::npos) << r.err;

    // With the FILE line's file gone the run fails, naming the path as the script wrote it.
    fs::remove(dir / "t1-files" / "Articles.txt");
    r = run(kExamples + "/stock.json --script " + (dir / "t1.keys").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("t1-files/Articles.txt: no such file"), std::string::npos) << r.err;
}

// The script's MODEL and DEFINITION lines say what runs; the command
// line's own arguments win over them.
TEST_F(CliRun, TheScriptNamesItsModelAndDefinitionAndTheCommandLineWins) {
    // Copied beside the script, where its DEFINITION "app.json" is looked for.
    fs::copy_file(kExamples + "/stock.json", dir / "app.json");
    // The fourth line presses F4, a key the R58 lacks, so the model decides whether the script
    // passes.
    std::ofstream(dir / "f4.keys") << "DEFINITION \"app.json\"\nMODEL R58\nWAIT 6\nF4\n";
    const std::string script = " --script " + (dir / "f4.keys").string();
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    // The script alone runs on its R58; --model overrides it, also in lower case; a definition
    // named on the command line is used even when it does not exist and the script's own does.
    const Case cases[] = {
        {script, 1, "line 4: the R58 has no F4 key\n"},
        {script + " --model KTM3300", 0, ""},
        {kExamples + "/stock.json" + script + " --model ktm3300", 0, ""},
        {(dir / "nope.json").string() + script + " --model KTM3300", 1, "nope.json"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        if (c.err.empty()) EXPECT_EQ(r.err, "") << c.args;
        else EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
    fs::remove(dir / "app.json");
    // Once app.json is gone, the script's DEFINITION line has nothing to point at.
    const Result gone = run(script);
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.err.find("its DEFINITION \"app.json\" is not there"), std::string::npos) << gone.err;
}

TEST_F(CliRun, PngSavesEveryPrintedScreenNumbered) {
    const Result r =
        run(example_args(kExamples + "/stock.keys") + " --png " + (dir / "shots").string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    // Collected and sorted because directory_iterator gives no order.
    for (const auto& entry : fs::directory_iterator(dir / "shots"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 5u);
    // Two-digit numbers keep the sorted order the printing order; the name also carries the script
    // line, here 9.
    EXPECT_EQ(names.front(), "screen-01-line9.png");
    EXPECT_EQ(names.back().rfind("screen-05-line", 0), 0u) << names.back();
    for (const std::string& name : names) {
        // A PNG file begins with one byte and then the letters "PNG".
        EXPECT_EQ(read_file(dir / "shots" / name).substr(1, 3), "PNG") << name;
        EXPECT_NE(r.out.find("saved " + (dir / "shots" / name).string() + "\n"), std::string::npos) << name;
    }
}

// Status 2 marks a usage error and must print the usage; status 1 marks a file the CLI could not
// use.
TEST_F(CliRun, BadArgumentsAreUsageErrorsAndBadFilesAreRefused) {
    std::ofstream(dir / "ok.keys") << "WAIT 1\n";
    const std::string keys = (dir / "ok.keys").string();
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {kExamples + "/stock.json --ramdisk " + dir.string(), 2, "run: needs --script FILE"},
        {"--script " + keys + " --model R58", 1, "no application given, and " + keys + ": no definition beside it"},
        {kExamples + "/stock.json --script " + keys + " --model R59", 2,
         "--model takes R58 or KTM3300, not R59"},
        {kExamples + "/stock.json --script " + keys + " --speed 2", 2, "unknown option --speed"},
        {kExamples + "/stock.json " + kExamples + "/stock.json --script " + keys, 2,
         "one application only"},
        {kExamples + "/stock.json --script " + keys + " --file " + (dir / "nope.txt").string(), 1,
         (dir / "nope.txt").string() + ": no such file"},
        {kExamples + "/stock.json --script " + (dir / "nope.keys").string(), 1,
         "cannot read the key script"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        // Only usage errors print the usage text; the file errors with status 1 do not.
        if (c.status == 2) {
            EXPECT_NE(r.err.find("usage: formwick-cli run"), std::string::npos) << r.err;
        }
    }
}

} // namespace
