// formwick-cli as a user runs it: exit codes, messages on stderr, and the
// example definition through new, build, export and show.
#include "appfile/definition_file.h"
#include "appfile/definition_json.h"

#include "cli_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace formwick;
using formwick::testing::read_file;
namespace fs = std::filesystem;

namespace {

using formwick::test::Cli;

TEST_F(Cli, UsageErrorsExitWith2) {
    // A wrong command gets the whole help text, wrong arguments the command's usage line.
    const struct {
        const char* args;
        const char* usage;
    } cases[] = {
        {"", "Usage: formwick-cli COMMAND"},
        {"frobnicate", "Usage: formwick-cli COMMAND"},
        {"build only-one.json", "usage: formwick-cli build"},
        {"new a.HIX b.HIX", "usage: formwick-cli new"},
        {"show", "usage: formwick-cli show"},
        {"web a.json", "usage: formwick-cli web"},
        {"web a.json --model R60 -o a.html", "usage: formwick-cli web"},
    };
    // Only part of stderr is matched, so help text beyond the usage line may change freely.
    for (const auto& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.usage), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST_F(Cli, WebWithoutTheModuleSaysWhatToInstallAndWritesNothing) {
    // setenv changes this process, and the command started by run inherits the change; the module
    // path points at a file that does not exist.
    setenv("FORMWICK_WEB_MODULE", at("missing.js").c_str(), 1);
    // The model is named in any case, as run takes it.
    Result r = run("web " + example + " --model ktm3300 -o " + at("page.html"));
    // Unset right after the run, so no later test in this process sees the setting.
    unsetenv("FORMWICK_WEB_MODULE");
    // A missing module is a refusal with status 1 and no usage line, and no page is written.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("usage"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("install Emscripten (bash scripts/install-deps.sh web)"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(at("page.html")));
}

TEST_F(Cli, HelpAndVersion) {
    Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    // The help lists each command indented by two spaces and followed by a space.
    for (const char* command : {"new", "build", "export", "show", "summary"})
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    Result version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("formwick-cli ") + FORMWICK_VERSION + "\n");
    // summary with no arguments exits 0.
    EXPECT_EQ(run("summary").status, 0);
}

TEST_F(Cli, RefusedInputsExitWith1AndTheExactMessage) {
    // Version 1 with a maximum of 150 on the fifth line of the third form is refused with the path
    // and the limit.
    write("bad.json", R"({"format": "Formwick application definition", "version": 1,
                         "forms": [{}, {}, {"lines": [{}, {}, {}, {}, {"maximum": 150}]}]})");
    // The two literals join into one record line, and no end record follows it.
    write("noend.HIX", ":020000046011" "89\r\n");
    // A plain file where new needs a folder makes creating the folder fail with Not a directory.
    write("blocker", "a file where new wants a folder\n");
    struct Row {
        std::string args, err;
    };
    std::vector<Row> rows = {
        {"show " + at("missing.HIX"), at("missing.HIX") + ": No such file or directory\n"},
        {"build " + at("bad.json") + " " + at("out.HIX"), "forms[2].lines[4].maximum: 150 is above 100\n"},
        {"export " + at("noend.HIX"), at("noend.HIX") + ": not an application file: the last line is not the end record\n"},
        {"new " + at("blocker/app.HIX"), "new: cannot make the folder " + at("blocker") + ": Not a directory\n"},
    };
    // The whole of stderr is compared, so any extra line fails the case.
    for (const Row& row : rows) {
        Result r = run(row.args);
        EXPECT_EQ(r.status, 1) << row.args;
        EXPECT_EQ(r.err, row.err) << row.args;
    }
    EXPECT_FALSE(fs::exists(dir / "out.HIX")); // nothing built from a refused definition
}

// The example goes through build, export to stdout, export to a file and a second build from that
// file. The exported file must equal the stdout text, and the rebuilt application file must equal
// the first byte for byte.
TEST_F(Cli, ExampleBuildsExportsAndRebuildsIdentically) {
    ASSERT_EQ(run("build " + example + " " + at("stock.HIX")).status, 0);
    Result exported = run("export " + at("stock.HIX"));
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_EQ(run("export " + at("stock.HIX") + " " + at("stock.json")).status, 0);
    EXPECT_TRUE(read_file(dir / "stock.json") == exported.out);
    ASSERT_EQ(run("build " + at("stock.json") + " " + at("again.HIX")).status, 0);
    EXPECT_TRUE(read_file(dir / "again.HIX") == read_file(dir / "stock.HIX"));
    // The exported text is canonical: exporting the JSON gives it again.
    EXPECT_TRUE(run("export " + at("stock.json")).out == exported.out);
}

// An export onto a disk that fills up keeps the file that was there: the
// disk is a file size limit below the definition's size (write() fails
// with EFBIG, as it fails with ENOSPC on a full disk).
TEST_F(Cli, ExportOntoAFullDiskKeepsTheOldFile) {
    write("stock.json", "the old export");
    // trap '' XFSZ lets the write fail with EFBIG instead of the signal ending the process, and
    // ulimit -f 4 caps any file at four of its blocks. exec makes formwick-cli the process whose
    // status comes back.
    const std::string command = "trap '' XFSZ; ulimit -f 4; exec " + std::string(FORMWICK_CLI) + " export --full " + example +
                                " " + at("stock.json"); // 88 KB, far beyond the limit
    (void)run("--version"); // makes the folder's out and err files
    // std::system runs bash so that ulimit and trap apply, with stderr caught in a file in the
    // folder.
    const int raw = std::system(("bash -c \"" + command + "\" 2>" + at("err")).c_str());
    // A process ended by XFSZ would not count as exited, so this also shows the signal was
    // ignored.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(read_file(dir / "stock.json"), "the old export");
    EXPECT_NE(read_file(dir / "err").find(at("stock.json") + ": cannot be written: File too large"), std::string::npos)
        << read_file(dir / "err");
    // The folder must hold only err, out and the kept export, with no partly written or temporary
    // file left.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"err", "out", "stock.json"}));
    // With room, the export replaces it.
    ASSERT_EQ(run("export " + example + " " + at("stock.json")).status, 0);
    // The replaced file starts as JSON does.
    EXPECT_EQ(read_file(dir / "stock.json").front(), '{');
}

TEST_F(Cli, ShowListsWhatTheExampleUses) {
    ASSERT_EQ(run("build " + example + " " + at("stock.HIX")).status, 0);
    // show gives the same text from the JSON and from the application file built from it.
    Result from_json = run("show " + example), from_hix = run("show " + at("stock.HIX"));
    ASSERT_EQ(from_json.status, 0) << from_json.err;
    EXPECT_EQ(from_json.out, from_hix.out);
    for (const char* expected :
         {"Menu 1 \"Stock taking\"", "item 1 \"Count stock\" -> Form 2", "Form 2 (", "line 2 Integer \"Quantity:\" -> Var 2",
          "looks up in Lookup 1", "saves a record to Data 1", "Lookup 1: Articles.txt", "Data 1: Counts.txt"})
        EXPECT_NE(from_json.out.find(expected), std::string::npos) << expected;
    EXPECT_EQ(from_json.out.find("Menu 2"), std::string::npos); // only what is in use
}

TEST_F(Cli, NewWritesAFreshDefinition) {
    // new writes an application file that, read back and exported to JSON, equals a default
    // CParameters.
    ASSERT_EQ(run("new " + at("fresh.HIX")).status, 0);
    CParameters p;
    p.startup.brightness = 3;
    CollectingSink sink;
    ASSERT_TRUE(read_definition(dir / "fresh.HIX", p, sink));
    std::string a, b;
    // Comparing the JSON exports compares every exported field at once.
    ASSERT_TRUE(definition_to_json(p, a, sink));
    ASSERT_TRUE(definition_to_json(CParameters{}, b, sink));
    EXPECT_TRUE(a == b);
}

// The articles file matches the example's lookup: its separator, field
// count and field lengths, with CR LF line ends.
TEST(Example, ArticlesMatchTheLookupLayout) {
    CParameters p;
    CollectingSink sink;
    ASSERT_TRUE(definition_from_json(read_file(std::string(FORMWICK_EXAMPLES) + "/stock.json"), p, sink));
    // Lookup 1 must be in use, of file type 1 and named Articles.txt before its layout says
    // anything about this file.
    const CParamLookup& l = p.lookups[0];
    ASSERT_EQ(l.used, 1);
    ASSERT_EQ(l.fileType, 1);
    EXPECT_EQ(get_wide(l.fileName), u"Articles.txt");
    std::string text = read_file(std::string(FORMWICK_EXAMPLES) + "/Articles.txt");
    ASSERT_FALSE(text.empty());
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // getline splits at LF only, so each line must still end in the CR of its CR LF.
        ASSERT_TRUE(line.ends_with("\r")) << line;
        line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cells(line);
        // kDelimiters maps the lookup's delimiter number to the character that separates fields.
        for (std::string cell; std::getline(cells, cell, kDelimiters[l.delimiter]);) fields.push_back(cell);
        ASSERT_EQ(static_cast<int>(fields.size()), l.fieldCount) << line;
        for (int i = 0; i < l.fieldCount; ++i) EXPECT_LE(fields[i].size(), l.fields[i].maxLength) << line;
        ++count;
    }
    EXPECT_GE(count, 3);
}

} // namespace

namespace {

TEST_F(Cli, TranslationsUsageAndRefusals) {
    // A copy of the example, so the test can show that refused imports leave it unchanged.
    write("app.json", read_file(example));
    // One PO entry with a context, a source text and its translation.
    write("de.po", "msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"Eingabe\"\n");
    const struct {
        std::string args;
        int status;
        const char* err;
    } cases[] = {
        {"translations", 2, "usage: formwick-cli translations"},
        {"translations frobnicate " + at("app.json") + " x.po", 2, "usage: formwick-cli translations"},
        {"translations export " + at("app.json"), 2, "usage: formwick-cli translations"},
        {"translations import " + at("app.json") + " " + at("de.po") + " --out x", 2, "usage: formwick-cli translations"},
        {"translations import " + at("app.json") + " " + at("missing.po"), 1, "missing.po: No such file or directory"},
        {"translations import " + at("missing.json") + " " + at("de.po"), 1, "missing.json: No such file or directory"},
        {"translations export " + at("app.json") + " " + at("no/such/folder.po"), 1, "folder.po: cannot be written"},
        {"translations import " + at("app.json") + " " + at("de.po") + " -o " + at("no/such/out.json"), 1,
         "out.json: cannot be written"},
    };
    // A wrong subcommand or argument count is a usage error with 2. A missing input, or an output
    // in a missing folder, gives 1 with the file name in the message.
    for (const auto& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
    // Nothing was written anywhere, and the definition is as it was.
    EXPECT_EQ(read_file(dir / "app.json"), read_file(example));
    // out and err are made by each run, so four entries mean no output file was left behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 4u); // app.json, de.po, out, err
}

TEST_F(Cli, TranslationsImportWritesOverTheDefinitionOrToOut) {
    write("app.json", read_file(example));
    write("de.po", "msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"Eingabe\"\n");
    // With -o the result goes to the named file, and app.json stays as it was.
    ASSERT_EQ(run("translations import " + at("app.json") + " " + at("de.po") + " -o " + at("out.HIX")).status, 0);
    EXPECT_EQ(read_file(dir / "app.json"), read_file(example));
    EXPECT_EQ(read_file(dir / "out.HIX").substr(0, 1), ":"); // the name asks for an application file
    // Without -o the import writes over the definition it read.
    Result r = run("translations import " + at("app.json") + " " + at("de.po"));
    ASSERT_EQ(r.status, 0) << r.err;
    // de.po holds one entry, none of them fuzzy, so one translation is imported.
    EXPECT_EQ(r.out, "1 translations imported, 0 fuzzy entries skipped, 0 entries left out\n");
    ASSERT_EQ(run("translations export " + at("app.json") + " " + at("back.po")).status, 0);
    // Exporting again gives back the imported entry in the same form.
    EXPECT_NE(read_file(dir / "back.po").find("msgctxt \"menu\"\nmsgid \"Input\"\nmsgstr \"Eingabe\"\n"), std::string::npos);
    // An application file can be the source of an export too.
    ASSERT_EQ(run("translations export " + at("out.HIX") + " " + at("hix.po")).status, 0);
    EXPECT_NE(read_file(dir / "hix.po").find("msgstr \"Eingabe\""), std::string::npos);
}

} // namespace
